#pragma once
// The checks for undeclared fields of every schema's record types, written from the schemas at
// build time (tools/recordplans): once registered, RecordParser checks a parsed record of these
// types through them instead of building the descriptors of their schema files, which cost
// every client process hundreds of kilobytes. Call once at start, before the first parse; a
// type parsed before keeps the reflection's check, which answers the same.
void RegisterRecordPlans();
