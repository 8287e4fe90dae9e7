/*
 * Helpers that give sprites and textures their images, measure widget bounds, and place, fit,
 * colour or animate UI objects. Those that place something first measure it and its surroundings,
 * then write a local position or start a spring toward one. Null targets are skipped.
 */
#include "ui/UIUtils.h"

#include <cmath>

#include "data/AtlasCache.h"
#include "data/TextureMgr.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"
#include "platform/widgets/Animation.h"
#include "platform/widgets/BoxCollider.h"
#include "platform/widgets/Camera.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Panel.h"
#include "platform/widgets/Root.h"
#include "platform/widgets/ScrollView.h"
#include "platform/widgets/Spring.h"
#include "platform/widgets/TextureWidget.h"
#include "platform/widgets/Tween.h"
#include "platform/widgets/WidgetBounds.h"
#include "ui/TweenPositionPara.h"

bool UIUtils::SetAtlasAndSprite(widgets::Sprite* pic, std::string_view atlassprite) {
  if (!pic || atlassprite.empty()) return false;
  std::vector<std::string_view> parts;
  size_t start = 0;
  // The loop runs one step past the end so that the last part is added too. Either separator
  // works: "icons/sword" and "icons.sword" both give two parts, while "a/b/c" gives three and is
  // refused.
  for (size_t i = 0; i <= atlassprite.size(); ++i)
    if (i == atlassprite.size() || atlassprite[i] == '/' || atlassprite[i] == '.') {
      parts.push_back(atlassprite.substr(start, i - start));
      start = i + 1;
    }
  if (parts.size() != 2) return false;
  widgets::Atlas* a = AtlasCache::Instance().GetAtlas(parts[0]);
  // The lookup result is set even when it is null; the sprite name then stays as it was and the
  // call returns false.
  pic->SetAtlas(a);
  if (!a) return false;
  pic->SetSpriteName(std::string(parts[1]));
  return true;
}

bool UIUtils::SetAtlasAndSpriteSize(widgets::Sprite* pic, int x, int y) {
  if (!pic) return false;
  pic->SetDimensions(x, y);
  return true;
}

bool UIUtils::SetTexture(widgets::TextureWidget* pic, std::string_view name) {
  if (!pic) return false;
  auto tex = TextureMgr::Instance().LoadTex(name);
  // Tested before the move, which leaves tex empty.
  bool found = tex != nullptr;
  pic->SetMainTexture(std::move(tex));
  return found;
}

void UIUtils::_SpringToChild(widgets::ScrollView* sv, engine::Component* comp, bool align, int nAlign) {
  if (!sv || !comp) return;
  widgets::Panel* pl = sv->panel();
  if (!pl) return;
  engine::Transform* plt = pl->transform();
  widgets::Corners wc = pl->worldCorners();
  // Corners 0 and 2 lie diagonally opposite, so their midpoint is the centre of the clip region.
  engine::Vector3 center = plt->InverseTransformPoint((wc[0] + wc[2]) * 0.5f);
  widgets::Bounds b = widgets::RelativeWidgetBounds(sv->transform(), comp->transform(), true);
  engine::Vector3 off = b.center - center;
  // An axis the view cannot scroll starts with no offset.
  float dx = sv->canMoveHorizontally() ? off.x : 0;
  float dy = sv->canMoveVertically() ? off.y : 0;
  float W = pl->clipSize().x, H = pl->clipSize().y;
  engine::Vector3 e = b.extents();
  // Without alignment the view moves just far enough to bring the child inside. With a clip width
  // of 400 and a child half width of 50, an offset of 180 gives 180 - 200 + 50 = 30, while an
  // offset of 100 gives -50, which is raised to 0 because the child is already visible.
  if (!align) {
    if (dx > 0) dx = std::max(0.0f, dx - W / 2 + e.x);
    else if (dx < 0) dx = std::min(0.0f, dx + W / 2 - e.x);
    if (dy > 0) dy = std::max(0.0f, dy - H / 2 + e.y);
    else if (dy < 0) dy = std::min(0.0f, dy + H / 2 - e.y);
  } else {
    switch (nAlign) {
      // Puts the child's left edge on the clip's left edge: with width 400, half width 50 and a
      // centred child, dx is 150, so the child's centre ends at -150 and its left edge at -200.
      // The next three cases do the same for the other edges.
      case ALIGN_LEFT: dx = dx + W / 2 - e.x; break;
      case ALIGN_RIGHT: dx = dx - W / 2 + e.x; break;
      case ALIGN_TOP: dy = dy - H / 2 + e.y; break;
      case ALIGN_BOTTOM: dy = dy + H / 2 - e.y; break;
      case ALIGN_CENTER: dx -= e.x; dy -= e.y; break;
      default: break;
    }
  }
  // The offset is subtracted because the content has to move against it: a child 30 too far to the
  // right needs a target 30 further left.
  widgets::Spring::Begin(pl->gameObject(), plt->localPosition() - engine::Vector3{dx, dy, 0}, 15);
}

void UIUtils::DraggablePanelShowChild(widgets::ScrollView* svContainer, engine::Component* comp) {
  _SpringToChild(svContainer, comp, false, 0);
}

void UIUtils::DraggablePanelShowChildWithAlign(widgets::ScrollView* svContainer, engine::Component* comp, int nAlign) {
  _SpringToChild(svContainer, comp, true, nAlign);
}

widgets::Bounds UIUtils::GetWidgetBoundsWorldSpace(engine::Transform* tr) {
  return tr ? widgets::WorldWidgetBounds(tr) : widgets::Bounds{};
}

widgets::Bounds UIUtils::GetWidgetBounds(engine::Transform* tr, engine::Transform* trRef) {
  return tr && trRef ? widgets::RelativeWidgetBounds(trRef, tr) : widgets::Bounds{};
}

// Scales in proportion to the screen height: 64 on a screen 1280 high gives 128.
float UIUtils::StandardPix2ActualPix(engine::Engine& e, float pix) { return pix / 640 * static_cast<float>(e.app().screenHeight); }

int UIUtils::SetCombatTxtColor(widgets::Label* txt, int nCombatRecomm, int my) {
  // Bands by the gap to own power: none, below a tenth, below a fifth, a fifth or more.
  // Each edge belongs to the band above it, so every gap gets a colour.
  double gap = static_cast<double>(nCombatRecomm) - my;
  // With own power 1000 the limits are 100 and 200: a recommended 1000 returns 1, 1050 returns -1,
  // 1150 returns -2 and 1250 returns -3. With own power 0 both limits are 0, so a positive gap
  // returns -3.
  double tenth = static_cast<double>(my) * 0.1, fifth = static_cast<double>(my) * 0.2;
  engine::Color c;
  int code;
  if (gap <= 0) {
    c = COLOR_CAN_DO;
    code = 1;
  } else if (gap < tenth) {
    c = COLOR_YELLOW;
    code = -1;
  } else if (gap < fifth) {
    c = COLOR_ORANGE;
    code = -2;
  } else {
    c = COLOR_CANT_DO;
    code = -3;
  }
  // The label is optional; the code is returned either way.
  if (txt) txt->SetColor(c);
  return code;
}

void UIUtils::AlignUI(engine::Transform* subject, engine::Transform* ref, engine::Transform* dest, int nDir) {
  if (!subject || !ref || !dest) return;
  // A local position is expressed in the parent's space, so both bounds are measured there.
  // Without a parent the subject's own space is used.
  engine::Transform* space = subject->parent() ? subject->parent() : subject;
  widgets::Bounds D = widgets::RelativeWidgetBounds(space, dest), R = widgets::RelativeWidgetBounds(space, ref);
  engine::Vector3 d = D.center, dh = D.extents(), rh = R.extents();
  // Starts at the centre of dest and moves along one axis until boxes of the two sizes touch: 1
  // left, 2 right, 3 above, anything else below. The distance uses the size of ref, not of
  // subject. With dest centred at 100 and half widths 30 and 10, direction 1 gives 60.
  engine::Vector3 p = d;
  switch (nDir) {
    case 1: p.x = d.x - dh.x - rh.x; break;
    case 2: p.x = d.x + dh.x + rh.x; break;
    case 3: p.y = d.y + dh.y + rh.y; break;
    default: p.y = d.y - dh.y - rh.y; break;
  }
  subject->SetLocalPosition(p);
}

void UIUtils::ClamPositionWithinPanel(widgets::Panel* panel, engine::Transform* trans, bool considerInactive,
                                      bool immediate) {
  if (!panel || !trans) return;
  // Measured in the panel's own space; considerInactive is passed on to the measurement.
  widgets::Bounds b = widgets::RelativeWidgetBounds(panel->transform(), trans, considerInactive);
  panel->ConstrainTargetToBounds(trans, b, immediate);
}

void UIUtils::ClampXWithinScreen(engine::Transform* trans) {
  if (!trans || !trans->parent()) return;
  widgets::Camera* cam = trans->parent()->gameObject()->GetComponentInParent<widgets::Camera>();
  if (!cam) return;
  widgets::Root* root = cam->gameObject()->GetComponentInParent<widgets::Root>();
  if (!root) return;
  widgets::Panel* rootPanel = root->gameObject()->GetComponent<widgets::Panel>();
  engine::Engine& e = trans->gameObject()->engine();
  if (e.app().screenHeight <= 0) return;  // no screen, no edges
  float rootWidth = rootPanel ? rootPanel->width() : static_cast<float>(e.app().screenWidth);
  // Half the visible width in the root's units: a width of 1920 on a screen 1080 high with a
  // manual height of 720 gives 960 / 1080 * 720 = 640.
  float half = rootWidth * 0.5f / static_cast<float>(e.app().screenHeight) * static_cast<float>(root->manualHeight());
  widgets::Bounds b = widgets::RelativeWidgetBounds(cam->transform(), trans);
  engine::Vector3 p = trans->localPosition();
  // With a half width of 640, a left edge at -700 moves the object 60 to the right. The left edge
  // is tested first, so an object that sticks out on both sides is lined up on the left.
  if (b.min().x < -half)
    p.x += -half - b.min().x;
  else if (b.max().x > half)
    p.x -= b.max().x - half;
  trans->SetLocalPosition(p);
}

// This and the three tween starters after it return null for a null object and otherwise whatever
// Begin returns.
widgets::PositionTween* UIUtils::BeginTweenPosition(engine::GameObject* go, float duration, engine::Vector3 vpos,
                                                    bool bWorldSpace) {
  return go ? widgets::PositionTween::Begin(go, duration, vpos, bWorldSpace) : nullptr;
}

TweenPositionPara* UIUtils::BeginTweenPositionPara(engine::GameObject* go, float duration, engine::Vector3 vpos,
                                                   engine::Vector3 vmidoffset, bool bWorldSpace) {
  return go ? TweenPositionPara::Begin(go, duration, vpos, vmidoffset, bWorldSpace) : nullptr;
}

widgets::TransformTween* UIUtils::BeginTweenTransform(engine::GameObject* go, float duration, engine::Transform* trFrom,
                                                      engine::Transform* trDest) {
  return go ? widgets::TransformTween::Begin(go, duration, trFrom, trDest) : nullptr;
}

widgets::AlphaTween* UIUtils::BeginTweenAlpha(engine::GameObject* go, float duration, float fEnd) {
  return go ? widgets::AlphaTween::Begin(go, duration, fEnd) : nullptr;
}

void UIUtils::PlayAnimation(widgets::Animation* anm, std::string_view sName) {
  if (!anm) return;
  // Rewound first, so that a repeated call plays the clip from its beginning.
  anm->Rewind(sName);
  anm->Play(sName);
}

void UIUtils::FitWidgetToContain(widgets::Widget* w, engine::Transform* trRef, float mx, float my) {
  if (!w || !trRef) return;
  engine::Transform* t = w->transform();
  engine::Transform* space = t->parent() ? t->parent() : t;
  widgets::Bounds b = widgets::RelativeWidgetBounds(space, trRef);
  // The margin is added on both sides, so a width of 100 with mx 8 becomes 116 around the same
  // centre.
  b.size.x += 2 * mx;
  b.size.y += 2 * my;
  // Only x and y follow the bounds; the widget keeps its own z.
  t->SetLocalPosition({b.center.x, b.center.y, t->localPosition().z});
  // Rounded to the nearest whole unit, as a plain cast would turn 99.6 into 99.
  w->SetDimensions(static_cast<int>(std::lround(b.size.x)), static_cast<int>(std::lround(b.size.y)));
}

void UIUtils::FitWidgetCollider(widgets::Widget* wSubject) {
  if (wSubject) widgets::FitWidgetCollider(*wSubject);
}

void UIImageFrame::SetSprite(int i) {
  // An index outside the list keeps the current sprite; UIRankNum::ShowRank relies on this when
  // rank 0 passes -1.
  if (i < 0 || i >= Count()) return;
  if (spriteName() != lstSprite[static_cast<size_t>(i)]) SetSpriteName(lstSprite[static_cast<size_t>(i)]);
}
