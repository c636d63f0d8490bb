// Removal of killed objects at the end of the frame, and taking back objects
// that joined last. kill only schedules;
// purgeRemoved then does, for all scheduled objects at once, what taking them
// out one by one would do: each leaves its parent's children (every entry),
// its renderer leaves renderers (the first entry; a renderer that draws any
// object stays, listed once for all its objects) and it leaves allObjects
// (the first entry). Each list is passed over once, so a purge costs linear
// time in the sizes of the lists it touches.
#include <algorithm>

#include "engine/box_object.h"
#include "engine/camera.h"
#include "engine/renderer.h"
#include "engine/scene.h"

namespace arbolux {

namespace {
// Keeps the entries of list for which drop is false, in order; drop sees each
// entry once, first to last.
template <class List, class Drop>
void compact(List& list, Drop drop) {
  size_t kept = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    if (drop(list[i])) continue;
    if (kept != i) list[kept] = std::move(list[i]);
    ++kept;
  }
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(kept), list.end());
}
}  // namespace

void Scene::scheduleRemoval(SceneObject* object) {
  if (!object || object->sceneListCount == 0) return;
  if (object->removalNoted_) return;
  removals_.push_back(object);
  object->removalNoted_ = true;
}

std::shared_ptr<SceneObject> Scene::sharedReferenceOf(SceneObject* object) const {
  if (!object || object->sceneListCount == 0) return nullptr;
  for (const auto& entry : allObjects_)
    if (entry.get() == object) return entry;
  return nullptr;
}

void Scene::dropRenderer(Renderer* renderer) {
  if (renderer && renderer->drawsAny()) return;  // other objects may draw with it
  const auto it = std::find_if(renderers_.begin(), renderers_.end(),
                               [renderer](const auto& entry) { return entry.get() == renderer; });
  if (it == renderers_.end()) return;
  if (*it) --(*it)->sceneListCount;
  renderers_.erase(it);
}

void Scene::purgeRemoved() {
  if (removals_.empty()) return;
  contentChanged();

  leaveParents();

  // Renderers: as many first entries as removed objects carry that renderer.
  bool dropRenderers = false;
  for (const auto& removed : removals_) {
    if (!removed->rendererAttached_ || !removed->renderer_ || removed->renderer_->drawsAny())
      continue;
    ++removed->renderer_->dropsPending;
    dropRenderers = true;
  }
  if (dropRenderers) {
    compact(renderers_, [](const std::shared_ptr<Renderer>& entry) {
      if (!entry || entry->dropsPending == 0) return false;
      --entry->dropsPending;
      --entry->sceneListCount;
      return true;
    });
    for (const auto& removed : removals_)
      if (removed->renderer_) removed->renderer_->dropsPending = 0;
  }

  // The plain references must not outlive a removed box or camera.
  if (boxObject_ && boxObject_->removalNoted_) boxObject_ = nullptr;
  if (camera_ && camera_->removalNoted_) camera_ = nullptr;

  // allObjects: the first entry of each removed object (the set is used up);
  // its reference is kept until the removals are forgotten.
  std::vector<std::shared_ptr<SceneObject>> going;
  going.reserve(removals_.size());
  compact(allObjects_, [&going](std::shared_ptr<SceneObject>& entry) {
    if (!entry->removalNoted_) return false;
    entry->removalNoted_ = false;
    --entry->sceneListCount;
    going.push_back(std::move(entry));
    return true;
  });

  forgetObjectsLeft();
  renderListChanged();
  forgetRemovals();
}  // going held the last references, usually: the objects go here

void Scene::forgetRemovals() {
  for (const auto& removed : removals_) removed->removalNoted_ = false;
  removals_.clear();
}

// Out of the parents' lists: an entry goes when it refers to a removed object
// whose parent is the list's owner. The objects are still held by removals_;
// a parent whose list does not hold its removed child may be gone.
void Scene::leaveParents() {
  std::vector<SceneObject*> parents, left;
  for (const auto& removed : removals_)
    if (removed->inParentList()) parents.push_back(removed->parent_);
  std::sort(parents.begin(), parents.end());
  parents.erase(std::unique(parents.begin(), parents.end()), parents.end());
  for (SceneObject* parent : parents) {
    const size_t before = left.size();
    compact(parent->children_, [&](const std::shared_ptr<SceneObject>& entry) {
      if (!entry || entry->parent_ != parent || !entry->removalNoted_) return false;
      left.push_back(entry.get());
      return true;
    });
    if (left.size() != before) parent->markChanged(SceneObject::kLinks);
  }
  for (SceneObject* object : left) object->unlistedBy(*object->parent_, 1);
}

// One pass over the objects, last to first with their renderers (a million
// of them do not stay in the cache): each is checked and taken out of the
// scene; a check that fails puts back those taken before it.
bool Scene::takeBackLastObjects(size_t count, std::vector<std::shared_ptr<SceneObject>>* objects,
                                std::vector<std::shared_ptr<Renderer>>* renderers) {
  if (count > allObjects_.size()) return false;
  const auto first = allObjects_.end() - static_cast<std::ptrdiff_t>(count);
  auto renderer = renderers_.end();
  std::vector<SceneObject*> underRoot;
  for (auto it = allObjects_.end(); it != first;) {
    SceneObject& object = **--it;
    const bool rendererLast =
        !object.rendererAttached_ || (object.renderer_ && object.renderer_->drawsAny()) ||
        (renderer != renderers_.begin() && *--renderer == object.renderer_);
    if (object.sceneListCount != 1 || object.removalNoted_ || !rendererLast) {
      for (auto back = it + 1; back != allObjects_.end(); ++back) {
        ++(*back)->sceneListCount;
        (*back)->setScene(this);
      }
      return false;
    }
    --object.sceneListCount;
    object.setScene(nullptr);
    if (object.parent_ == &rootObject_) underRoot.push_back(&object);
  }
  std::sort(underRoot.begin(), underRoot.end());
  compact(rootObject_.children_, [&](const std::shared_ptr<SceneObject>& entry) {
    return std::binary_search(underRoot.begin(), underRoot.end(), entry.get());
  });
  for (SceneObject* object : underRoot) {
    object->unlistedBy(rootObject_, 1);
    object->parent_ = nullptr;
  }
  if (!underRoot.empty()) rootObject_.markChanged(SceneObject::kLinks);
  objects->insert(objects->end(), std::make_move_iterator(first),
                  std::make_move_iterator(allObjects_.end()));
  allObjects_.erase(first, allObjects_.end());
  renderers->insert(renderers->end(), std::make_move_iterator(renderer),
                    std::make_move_iterator(renderers_.end()));
  renderers_.erase(renderer, renderers_.end());
  forgetObjectsLeft();
  renderListChanged();
  contentChanged();
  return true;
}

void Scene::clearObjectList() {
  for (const auto& object : allObjects_) --object->sceneListCount;
  forgetObjectsLeft();  // while the list still holds them
  allObjects_.clear();
  renderListChanged();
}

void Scene::clearRendererList() {
  for (const auto& renderer : renderers_)
    if (renderer) --renderer->sceneListCount;
  renderers_.clear();
}

}  // namespace arbolux
