// A tree's node store: the nodes live while any reference that holds the
// store is held, the links inside it hold nothing, a deep chain goes without
// recursion; and names kept in its arena or as heap copies keep every byte.
#include "nodes/node_store.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using arbolux::NodeList;
using arbolux::NodeStore;
using arbolux::SceneObject;
using arbolux::TreeNode;

// A chain of folders, each the only child of the one before.
std::shared_ptr<NodeStore> chain(size_t length) {
  auto store = std::make_shared<NodeStore>();
  TreeNode* parent = nullptr;
  for (size_t i = 0; i < length; ++i) {
    TreeNode* node = store->make();
    node->name.assignIn(store->names(), "f" + std::to_string(i));
    if (parent) parent->addChild(NodeStore::unowned(node));
    parent = node;
  }
  return store;
}

TEST(NodeStore, ReferencesHoldTheWholeStoreAndLinksHoldNothing) {
  std::shared_ptr<SceneObject> leaf;
  {
    NodeList list(chain(5000));  // more than one chunk
    ASSERT_EQ(list.size(), 5000u);
    leaf = list[4999];
    size_t seen = 0;
    for (const std::shared_ptr<SceneObject>& node : list) {
      EXPECT_EQ(static_cast<TreeNode*>(node.get())->name, "f" + std::to_string(seen));
      ++seen;
    }
    EXPECT_EQ(seen, 5000u);
  }
  // The list is gone; the leaf's reference keeps every node, names included.
  const TreeNode* node = static_cast<TreeNode*>(leaf.get());
  for (int up = 4999; up >= 0; --up) {
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->name, "f" + std::to_string(up));
    node = static_cast<const TreeNode*>(node->getParent());
  }
  EXPECT_EQ(leaf.use_count(), 1) << "links inside the store hold no count";
  EXPECT_EQ(NodeStore::unowned(static_cast<TreeNode*>(leaf.get())).use_count(), 0);
  leaf.reset();  // the last reference: a chain of 5,000 goes without recursion
}

TEST(NodeStore, ADeepChainGoesWithItsStore) { chain(100000).reset(); }

// Every node's index is found from its address, across chunks; an address
// that is no node of the store finds none.
TEST(NodeStore, EveryNodeFindsItsIndex) {
  const std::shared_ptr<NodeStore> store = chain(9000);
  const std::shared_ptr<NodeStore> other = chain(3);
  for (size_t i = 0; i < store->size(); ++i) ASSERT_EQ(store->indexOf(store->node(i)), i);
  EXPECT_EQ(store->indexOf(other->node(1)), store->size());
  EXPECT_EQ(store->indexOf(nullptr), store->size());
  const auto* inside = reinterpret_cast<const unsigned char*>(store->node(7)) + 8;
  EXPECT_EQ(store->indexOf(reinterpret_cast<const TreeNode*>(inside)), store->size());
  NodeStore unlinked;  // a node dropped is none either
  unlinked.make();
  const TreeNode* dropped = unlinked.make();
  unlinked.dropLast();
  EXPECT_EQ(unlinked.indexOf(dropped), unlinked.size());
}

TEST(NodeStore, TheNodeMadeLastCanBeDroppedAndItsPlaceReused) {
  NodeStore store;
  TreeNode* first = store.make();
  TreeNode* second = store.make();
  store.dropLast();
  EXPECT_EQ(store.size(), 1u);
  EXPECT_EQ(store.make(), second);
  EXPECT_EQ(store.node(0), first);
}

TEST(NodeName, KeepsEveryByteInTheArenaOrAsAHeapCopy) {
  arbolux::NameArena arena;
  const std::string cases[] = {
      "", "a", std::string("nul\0inside", 10), std::string(300, 'x'),
      std::string(70000, 'y'),  // longer than a chunk of the arena
      "\xE6\x97\xA5\xFF",
  };
  for (const std::string& bytes : cases) {
    arbolux::NodeName inArena, copied;
    inArena.assignIn(arena, bytes);
    copied = bytes;
    EXPECT_EQ(inArena.view(), bytes);
    EXPECT_EQ(copied.view(), bytes);
    EXPECT_EQ(inArena.c_str()[bytes.size()], '\0');
    EXPECT_EQ(copied.size(), bytes.size());
    EXPECT_EQ(copied.empty(), bytes.empty());
  }
  // Set again, either way round: a heap copy is given back once (the
  // sanitizer build tells of a double free or a use after it).
  arbolux::NodeName name;
  name = "first";
  name.assignIn(arena, "second");
  name = "third";
  name = "";
  EXPECT_TRUE(name.empty());
  EXPECT_EQ(name.str(), "");
}

}  // namespace
