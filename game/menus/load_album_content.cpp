/*
 * Fills the album carousel. Start claims the shared instance, sets up the title and the style
 * switch, and leaves the building to a routine that runs a frame later. In tracing mode each
 * catalogue record becomes an item whose preview comes from the picture cache, or else from a live
 * copy that is coloured, snapshotted and emptied. previewCards_ remembers the holders so that
 * ChangeTracingPreview can redraw them in the other style. A tap on an unlocked item ends in
 * SelectItem, which stores the level index before the game scene loads.
 */
#include "game/menus/load_album_content.h"

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/render/renderers.h"
#include "engine/scene/loader.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/toggle.h"
#include "game/core/audio_sources.h"
#include "game/core/common_util.h"
#include "game/core/data_manager.h"
#include "game/core/game_mode_manager.h"
#include "game/menus/album_picture_cache.h"
#include "game/menus/preview_snapshot.h"
#include "game/menus/refusal_shake.h"
#include "game/menus/scene_loader.h"
#include "game/menus/scroll_snap_local.h"
#include "game/menus/ui_events.h"
#include "game/rating/stars_rate.h"
#include "game/tracing/catalogues.h"
#include "game/tracing/curve.h"
#include "game/tracing/glyph_templates.h"
#include "game/tracing/line.h"
#include "game/tracing/shape.h"
#include "game/tracing/tracing_path.h"

namespace scrivlet {

using namespace engine;

namespace {
const Color kUnlockedTint{1, 1, 1, 1};
const Color kLockedTint{0.5f, 0.5f, 0.5f, 1};

const char* ModeName(GameMode mode) {
  switch (mode) {
    case GameMode::TRACING: return "tracing";
    case GameMode::FOLLOWTHELINE: return "follow the line";
    case GameMode::MATCHIT: return "match it";
    case GameMode::LETTERCONNECT: return "letter connect";
  }
  return "?";
}

// A stroke may have no line, or a line without a renderer; then there is nothing to switch.
void ShowLineRenderer(TracingPath* path, bool on) {
  if (path->line && path->line->lineRenderer) path->line->lineRenderer->SetEnabled(on);
}

// Lets go of every picture a copy holds (inactive parts included).
void DropPictures(SceneObject* o) {
  for (Image* image : o->GetComponentsInChildren<Image>(true)) image->SetSprite({});
}
}  // namespace

// The items are built one frame after the screen's first frame, so the carousel and every
// other component of the scene have set themselves up first.
Routine CreateShapes(Ref<LoadAlbumContent> self) {
  co_await Wait::NextFrame();
  // The album may have been destroyed during the wait, hence a Ref that is tested here and not a
  // raw pointer.
  if (self) self->CreateAlbumForCurrentMode();
}

const char* LoadAlbumContent::GameSceneName(GameMode mode) {
  switch (mode) {
    case GameMode::TRACING: return "Game";
    case GameMode::FOLLOWTHELINE: return "Follow the Line";
    case GameMode::MATCHIT: return "Match It";
    case GameMode::LETTERCONNECT: return "Letter Connect";
  }
  return "Game";
}

void LoadAlbumContent::Start() {
  // Only the album that holds the instance lends its line template, and OnDestroy withdraws it
  // under the matching test, so a second album neither overwrites nor clears the shared pointer.
  if (!instance) {
    instance = this;
    TracingPath::albumLineTemplate = lineTemplate;
  }
  // Hidden first and shown again only for tracing, so the switch stays out of sight in the other
  // modes.
  if (SceneObject* b = tracingModeButton.Get()) b->SetActive(false);
  GameMode mode = GameModeManager::currentGameMode;
  if (mode == GameMode::TRACING) {
    ShapesManager* catalogue = ShapesManager::GetCurrentShapesManager();
    if (SceneObject* b = tracingModeButton.Get()) {
      b->SetActive(true);
      // A switch shows the style the previews are drawn in.
      if (Toggle* t = b->GetComponent<Toggle>(); t && catalogue)
        t->SetIsOnWithoutNotify(catalogue->tracingMode == TracingMode::FILL);
    }
    if (albumTitle && catalogue && catalogue->albumTitle) albumTitle->SetSprite(catalogue->albumTitle);
  } else {
    Log::Warning(std::string("The ") + ModeName(mode) + " album is not available yet");
  }
  StartRoutine(CreateShapes(Ref<LoadAlbumContent>(this)));
}

void LoadAlbumContent::OnDestroy() {
  if (instance == this) {
    instance = nullptr;
    // TracingPath's pointer is static and would otherwise outlast the screen that lent the
    // template.
    TracingPath::albumLineTemplate = nullptr;
  }
}

void LoadAlbumContent::CreateAlbumForCurrentMode() {
  switch (GameModeManager::currentGameMode) {
    case GameMode::TRACING: CreateTraceAlbum(); break;
    case GameMode::FOLLOWTHELINE: CreateFollowTheLineAlbum(); break;
    case GameMode::MATCHIT: CreateMatchItAlbum(); break;
    case GameMode::LETTERCONNECT: CreateLetterConnectAlbum(); break;
  }
}

// The activities' catalogues don't exist yet: their albums stay empty.
void LoadAlbumContent::CreateFollowTheLineAlbum() {
  Log::Warning("The follow the line album is not available yet");
  if (scrollSnapLocal) scrollSnapLocal->Setup();
}
void LoadAlbumContent::CreateLetterConnectAlbum() {
  Log::Warning("The letter connect album is not available yet");
  if (scrollSnapLocal) scrollSnapLocal->Setup();
}
void LoadAlbumContent::CreateMatchItAlbum() {
  Log::Warning("The match it album is not available yet");
  if (scrollSnapLocal) scrollSnapLocal->Setup();
}

// Builds one item per record, in catalogue order. The loop index is the level's identity
// throughout: it selects the saved stroke colours, the kept picture, the preview card and the
// level a tap opens. With 3 records, the last item has index 2 and its tap selects level 2.
void LoadAlbumContent::CreateTraceAlbum() {
  ShapesManager* catalogue = ShapesManager::GetCurrentShapesManager();
  SceneObject* content = contentTransform ? contentTransform->gameObject() : nullptr;
  SceneObject* itemTemplate = albumTemplate.Get();
  if (!catalogue) {
    Log::Warning("The tracing album has no catalogue to show: start the game from the Main scene");
  } else if (!content || !itemTemplate) {
    Log::Error("LoadAlbumContent needs its contentTransform and albumTemplate");
  } else {
    // A sentence shows the ready-made picture of its record; the other labels get a preview drawn
    // from the letter's template.
    bool previews = catalogue->shapeLabel != "Sentence";
    Ref<LoadAlbumContent> self(this);
    for (int i = 0; i < static_cast<int>(catalogue->shapes.size()); ++i) {
      // A copy: building the preview runs callbacks that may touch the catalogue.
      ShapesManager::Shape record = catalogue->shapes[static_cast<size_t>(i)];
      bool locked = record.isLocked;
      SceneObject* item = Instantiate(itemTemplate, content);
      // The parts of an item are found by child name. A missing part is left out, and the rest of
      // the item is still set up.
      SceneObject* button = item->Find("Button");

      if (previews) {
        SceneObject* holder = button ? button->Find("Shape") : nullptr;
        if (!holder || !record.templateObject) Log::Warning("Shape not found under Button!");
        else {
          // Listed before the cache is tried, so a later change of style also reaches cards that
          // were given a kept picture.
          previewCards_.push_back({Ref<SceneObject>(holder), i, locked});
          // On a cache hit no copy is made. On a miss the order matters: ShowAsPicture snapshots
          // the copy that BuildPreview has just placed and coloured.
          if (!ShowKeptPicture(holder, record, i, locked, *catalogue)) {
            BuildPreview(holder, record, i, locked, *catalogue);
            ShowAsPicture(holder, record, i, locked, *catalogue);
          }
        }
      } else if (button) {
        if (Image* picture = button->GetComponent<Image>()) {
          picture->SetSprite(record.picture);
          picture->preserveAspect = true;
          picture->SetColor(locked ? kLockedTint : kUnlockedTint);
        }
      }

      SceneObject* starsObject = item->Find("Stars");
      StarsRate* stars = starsObject ? starsObject->GetComponent<StarsRate>() : nullptr;
      // Stored before the branches below, so the rating is in place when SetupStars runs.
      if (stars) stars->starsRate = static_cast<int>(record.starsNumber);
      if (locked) {
        if (stars) stars->disableStars();
        // Not playable yet, but a tap still answers.
        if (Button* b = button ? button->GetComponent<Button>() : nullptr) {
          // The listener outlives this pass of the loop, so it holds its own Ref and not the local
          // pointer.
          Ref<SceneObject> card(item);
          b->onClick.AddListener([card] { RefusalShake::Refuse(card.Get()); });
        }
      } else {
        // Both captures are by value: the tap comes after the loop has ended, when i must still be
        // this item's index and the album may be gone.
        if (Button* b = button ? button->GetComponent<Button>() : nullptr)
          b->onClick.AddListener([self, i] {
            if (self) self->SelectItem(i, GameMode::TRACING);
          });
        if (stars) stars->SetupStars();
      }
      if (SceneObject* lock = item->Find("Lock")) lock->SetActive(locked);
    }
  }
  // Reached on the failure paths too, and only after the loop, so the items are in place when the
  // carousel sets itself up.
  if (scrollSnapLocal) scrollSnapLocal->Setup();
}

// The offset goes on the holder, not on what is inside it, so the live copy and the picture that
// replaces it are moved and scaled alike. The values are absolute, so applying them again on a
// redraw doesn't add up. Without a matching entry the holder keeps its placement.
void LoadAlbumContent::PlaceHolder(SceneObject* holder, const ShapesManager::Shape& record) const {
  if (const SpecialAlbumOffset* offset = FindSpecialOffset(record)) {
    if (RectTransform* r = holder->rectTransform()) r->SetAnchoredPosition(offset->specialPosition);
    holder->transform()->SetLocalScale(offset->specialScale);
  }
}

// Puts an inert, coloured copy of the letter under the holder. A first pass hides the strokes
// without a saved colour and colours the others; a second pass completes the coloured ones. Each
// of those also adds one entry to spawnedTracingPaths, which ApplyTracingStyle later walks.
void LoadAlbumContent::BuildPreview(SceneObject* holder, const ShapesManager::Shape& record, int index, bool locked,
                                    const ShapesManager& catalogue) {
  PlaceHolder(holder, record);
  PrepareItemTemplate(record.templateObject.Get());  // letters are built on first use
  SceneObject* preview = Instantiate(record.templateObject.Get(), holder);
  // Position and rotation are reset so that the copy sits at the holder's origin; its scale is
  // left as instantiated.
  preview->transform()->SetLocalPosition({0, 0, 0});
  preview->transform()->SetLocalRotation(Quat(1, 0, 0, 0));
  if (SceneObject* c = preview->Find("Content"))
    if (Image* outline = c->GetComponent<Image>()) outline->SetColor(locked ? kLockedTint : kUnlockedTint);

  // A picture, not a level: no tracing logic, no animation.
  Shape* shape = holder->GetComponentInChildren<Shape>(true);
  // Without a Shape there are no strokes to colour, but the plain copy stays and can still be made
  // into a picture.
  if (!shape) return;
  shape->SetEnabled(false);
  if (Animator* a = shape->GetComponent<Animator>()) a->SetEnabled(false);

  bool fill = catalogue.tracingMode == TracingMode::FILL;
  std::vector<TracingPath*> coloured;
  for (auto& ref : shape->tracingPaths) {
    TracingPath* path = ref.Get();
    if (!path) continue;
    // A stroke's from and to are part of the key its colour is saved under, so parsed() is tested
    // before they are used.
    if (!path->parsed() ||
        !DataManager::HasShapePathColor(index, -1, path->from, path->to, catalogue.shapePrefix)) {
      // Strokes the child never traced are not shown at all.
      path->gameObject()->SetActive(false);
      continue;
    }
    Color color = DataManager::GetShapePathColor(index, -1, path->from, path->to, catalogue.shapePrefix);
    if (path->fillImage) path->fillImage->SetColor(color);
    // Whatever is active on the copy ends up in its snapshot, so the numbers and the curve are
    // switched off.
    if (path->firstNumber) path->firstNumber->gameObject()->SetActive(false);
    if (path->secondNumber) path->secondNumber->gameObject()->SetActive(false);
    if (path->curve) path->curve->gameObject()->SetActive(false);
    coloured.push_back(path);
    if (path->line) path->line->SetColor(CommonUtil::ColorToGradient(color));
    spawnedTracingPaths.emplace_back(path);
    // The fill style shows the full image and hides the line; otherwise the line is shown and the
    // fill is left alone here.
    if (fill) {
      path->SetFill(1);
      ShowLineRenderer(path, false);
    } else {
      ShowLineRenderer(path, true);
    }
  }
  // Runs only over the strokes kept by the first pass. Each line gets its width before it is
  // completed, and OnComplete comes last.
  for (TracingPath* path : coloured) {
    if (path->curve) path->curve->gameObject()->SetActive(false);
    path->SetUpLineWidth();
    path->AutoLineComplete(false, nullptr);
    path->OnComplete();
  }
}

namespace {
// The card's picture of its letter, placed as the copy it was drawn from.
void AddPicture(SceneObject* holder, const AlbumPicture& p) {
  SceneObject* shown = SceneObject::Create(LoadAlbumContent::kPictureName, holder, true);
  RectTransform* to = shown->rectTransform();
  // Anchors and pivot go first because size and anchored position are measured against them.
  to->SetAnchors(p.anchorMin, p.anchorMax);
  to->SetPivot(p.pivot);
  to->SetSizeDelta(p.sizeDelta);
  to->SetAnchoredPosition(p.anchoredPosition);
  to->SetLocalScale(p.scale);
  auto* image = shown->AddComponent<Image>();
  image->SetSprite(p.sprite);
  // Keeps the picture out of hit testing, so a tap goes to the card's button.
  image->raycastTarget = false;
}
}  // namespace

// The copy of a letter (the holder's first child) holds the letter's pictures at the size a
// level shows them, a few MiB a letter: the card shows one picture of it at the card's size
// instead. The copy stays, out of sight and without pictures, for what reads its strokes;
// the template gives up its pictures too (a level builds them again when it needs them).
void LoadAlbumContent::ShowAsPicture(SceneObject* holder, const ShapesManager::Shape& record, int index, bool locked,
                                     const ShapesManager& catalogue) {
  // Relies on BuildPreview having filled the holder and on AddPicture not having run yet for this
  // card.
  SceneObject* preview = holder->childCount() > 0 ? holder->child(0) : nullptr;
  if (!preview || !preview->rectTransform()) return;
  // Drawn at the size the card has when centred, whatever the carousel's effects make of it
  // meanwhile (the card's own scale; the item holds the button, which holds the holder).
  float cardScale = 1.0f;
  SceneObject* button = holder->parent();
  if (SceneObject* item = button ? button->parent() : nullptr)
    if (float s = item->transform()->localScale().x; s > 0) cardScale = s;
  AlbumPicture p;
  // The factor cancels the card's scale: at 0.8 it is 1 / 0.8 = 1.25. A scale of zero or less was
  // passed over above, which leaves cardScale at 1 and avoids a division by zero.
  p.sprite = SnapshotRect(preview, preview->name, 1.0f / cardScale);
  if (!p.sprite) return;  // nothing to draw with: the live copy stays on show
  RectTransform* from = preview->rectTransform();
  p.anchorMin = from->anchorMin();
  p.anchorMax = from->anchorMax();
  p.pivot = from->pivot();
  p.sizeDelta = from->sizeDelta();
  p.anchoredPosition = from->anchoredPosition();
  p.scale = from->localScale();
  // These are the values ShowKeptPicture searches by. A level drawn while locked and unlocked
  // since is looked up with locked false, so the greyed picture isn't reused.
  p.letter = record.templateObject.id();
  p.prefix = catalogue.shapePrefix;
  p.index = index;
  p.fill = catalogue.tracingMode == TracingMode::FILL;
  p.locked = locked;
  // Inactive strokes are included, so the record also covers those that were hidden for having no
  // colour yet.
  for (TracingPath* path : preview->GetComponentsInChildren<TracingPath>(true))
    if (path->parsed()) p.strokes.emplace_back(path->from, path->to);
  // Works from p alone, so the prefix, the index and the strokes have to be in it by now.
  ReadStrokeColours(p);
  // Must come before the next call, which moves p away.
  AddPicture(holder, p);
  KeepAlbumPicture(std::move(p));
  // Only now that the snapshot exists can the copy lose its sprites; any earlier and it would be
  // drawn without them.
  DropPictures(preview);
  preview->SetActive(false);
  ReleaseGlyphTemplate(record.templateObject.Get());
}

// A later visit: the kept picture, when it still shows this level as it is, and no copy.
bool LoadAlbumContent::ShowKeptPicture(SceneObject* holder, const ShapesManager::Shape& record, int index,
                                       bool locked, const ShapesManager& catalogue) {
  const AlbumPicture* kept = FindAlbumPicture(record.templateObject.id(), catalogue.shapePrefix, index,
                                              catalogue.tracingMode == TracingMode::FILL, locked);
  if (!kept) return false;
  // The kept picture records its own rect but not the holder's offset, so that is applied again on
  // each visit.
  PlaceHolder(holder, record);
  AddPicture(holder, *kept);
  return true;
}

// Redraws the previews after the catalogue's style has changed. Cards are emptied and built anew,
// since a finished picture can't be restyled; with no cards listed, the strokes in
// spawnedTracingPaths are switched in place.
void LoadAlbumContent::ChangeTracingPreview() {
  ShapesManager* catalogue = ShapesManager::GetCurrentShapesManager();
  if (!catalogue) return;
  if (!previewCards_.empty()) {
    // The pictures are drawn again in the new style, in the same items.
    spawnedTracingPaths.clear();
    for (const PreviewCard& card : previewCards_) {
      SceneObject* holder = card.holder.Get();
      // A card is passed over when its holder is gone or its index no longer falls inside the
      // catalogue.
      if (!holder || card.index >= static_cast<int>(catalogue->shapes.size())) continue;
      const ShapesManager::Shape record = catalogue->shapes[static_cast<size_t>(card.index)];
      if (!record.templateObject) continue;
      while (holder->childCount() > 0) SceneObject::DestroyImmediate(holder->child(holder->childCount() - 1));
      // Marks where this card's strokes start in the shared list. If earlier cards added 5, first
      // is 5 and only the entries from the sixth on are restyled.
      const size_t first = spawnedTracingPaths.size();
      BuildPreview(holder, record, card.index, card.locked, *catalogue);
      // Has to sit between the two calls: the style must be on the live copy before it is turned
      // into a picture.
      ApplyTracingStyle(first, *catalogue);
      ShowAsPicture(holder, record, card.index, card.locked, *catalogue);
    }
    return;
  }
  ApplyTracingStyle(0, *catalogue);
}

void LoadAlbumContent::ApplyTracingStyle(size_t first, const ShapesManager& catalogue) {
  bool fill = catalogue.tracingMode == TracingMode::FILL;
  for (size_t i = first; i < spawnedTracingPaths.size(); ++i) {
    TracingPath* path = spawnedTracingPaths[i].Get();
    if (!path) continue;
    if (path->fillImage) {
      // Amount and visibility change together, so a stroke switched to line style has neither a
      // filled amount nor an enabled image.
      path->fillImage->SetFillAmount(fill ? 1.0f : 0.0f);
      path->fillImage->SetEnabled(fill);
    }
    ShowLineRenderer(path, !fill);
  }
}

const SpecialAlbumOffset* LoadAlbumContent::FindSpecialOffset(const ShapesManager::Shape& shape) const {
  SceneObject* tmpl = shape.templateObject.Get();
  ShapesManager* catalogue = ShapesManager::GetCurrentShapesManager();
  if (!tmpl || !catalogue) return nullptr;
  const std::string& category = catalogue->gameObject()->name;
  // Both names must match, so the same template name can have a different offset in each
  // catalogue. The result points into specialAlbumOffsets and is valid only until that vector
  // changes.
  for (const SpecialAlbumOffset& o : specialAlbumOffsets)
    if (o.name == tmpl->name && o.category == category) return &o;
  return nullptr;
}

bool LoadAlbumContent::hasSpecialOffset(const ShapesManager::Shape& shape) const {
  return FindSpecialOffset(shape) != nullptr;
}

void LoadAlbumContent::SelectItem(int shapeID, GameMode gameMode) {
  if (AudioSources::instance) AudioSources::instance->PlayButtonClickSFX();
  // Tested after the click sound, so a tap on an unavailable mode is still heard, but no level is
  // recorded.
  if (gameMode != GameMode::TRACING) {
    Log::Warning(std::string("The ") + ModeName(gameMode) + " levels are not available yet");
    return;
  }
  // Static, so the choice survives the change of scene, and set before either of the load calls
  // below.
  ShapesManager::Shape::selectedShapeID = shapeID;
  if (UIEvents::instance) UIEvents::instance->LoadGameScene(gameMode);
  else SceneLoader::Load(this, GameSceneName(gameMode));
}

}  // namespace scrivlet
