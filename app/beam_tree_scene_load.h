#pragma once
// The scan step of RevivavoDcene::scanAndBuild on its own (the load
// benchmark times the steps one by one): the tree's nodes under the scene's
// root object, treeRoot set; true when the scan succeeded.
#include <string>

#include "tree/scan_options.h"
#include "tree/tree_sink.h"

namespace arbolux {

class RevivavoDcene;

bool scanIntoScene(RevivavoDcene& scene, const std::string& path,
                   const ScanOptions& options = {});

// How a load makes the scene's nodes: files at the back of their folder,
// which the sink orders once the folder's listing has ended.
TreeNodeSink::Factory sceneNodeFactory(RevivavoDcene& scene);

}  // namespace arbolux
