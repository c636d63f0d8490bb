#pragma once
// The scan step of RevivavoDcene::scanAndBuild on its own (the load
// benchmark times the steps one by one): the tree's nodes under the scene's
// root object, treeRoot set; true when the scan succeeded.
#include <string>

namespace arbolux {

class RevivavoDcene;

bool scanIntoScene(RevivavoDcene& scene, const std::string& path);

}  // namespace arbolux
