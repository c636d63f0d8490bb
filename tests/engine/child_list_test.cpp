// The one-pointer child list against a std::vector doing the same: entries
// added at either end (one of the list's own among them, while the list
// grows), erased in the middle and at the end, room given back; and it holds
// its entries as a vector would.
#include "engine/child_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "engine/scene_object.h"

namespace {

using arbolux::ChildList;
using arbolux::SceneObject;
using Entry = std::shared_ptr<SceneObject>;

void expectSame(const ChildList& list, const std::vector<Entry>& model) {
  ASSERT_EQ(list.size(), model.size());
  EXPECT_EQ(list.empty(), model.empty());
  for (size_t i = 0; i < model.size(); ++i) EXPECT_EQ(list[i], model[i]) << i;
  size_t i = model.size();
  for (auto it = list.rbegin(); it != list.rend(); ++it) EXPECT_EQ(*it, model[--i]);
}

TEST(ChildList, DoesWhatAVectorDoes) {
  std::vector<Entry> pool;
  for (int i = 0; i < 8; ++i) pool.push_back(std::make_shared<SceneObject>());
  std::mt19937 random(7);
  ChildList list;
  std::vector<Entry> model;
  for (int step = 0; step < 2000; ++step) {
    const unsigned what = random() % 6;
    if (what == 0 && !model.empty()) {
      // An entry of the list's own, added while the list may grow.
      const size_t at = random() % model.size();
      const Entry copy = model[at];
      list.push_back(list[at]);
      model.push_back(copy);
    } else if (what == 1 && !model.empty()) {
      const size_t at = random() % model.size();
      const Entry copy = model[at];
      list.push_front(list[at]);
      model.insert(model.begin(), copy);
    } else if (what == 2 && !model.empty()) {
      const size_t from = random() % model.size();
      const size_t to = from + random() % (model.size() - from + 1);
      list.erase(list.begin() + from, list.begin() + to);
      model.erase(model.begin() + static_cast<long>(from), model.begin() + static_cast<long>(to));
    } else if (what == 3) {
      list.shrink_to_fit();
    } else if (what == 4 && random() % 50 == 0) {
      list.clear();
      model.clear();
    } else {
      const Entry& entry = pool[random() % pool.size()];
      list.push_back(entry);
      model.push_back(entry);
    }
    expectSame(list, model);
    if (HasFatalFailure()) return;
  }
  // The list holds its entries: counts as the model's, one each.
  for (const Entry& entry : pool) {
    const long held = std::count(model.begin(), model.end(), entry);
    EXPECT_EQ(entry.use_count(), 1 + 2 * held);
  }
}

}  // namespace
