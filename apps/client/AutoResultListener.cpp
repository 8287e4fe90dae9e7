/*
 * Pairs registration with removal, so the notifier keeps no destroyed listener.
 */
#include "AutoResultListener.h"

void AutoResultListener::Start() { PassLevelNotifier::Instance().AddListener(this); }

void AutoResultListener::OnDestroy() { PassLevelNotifier::Instance().RemoveListener(this); }
