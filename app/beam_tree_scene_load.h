#pragma once
// The scan step of RevivavoDcene::scanAndBuild on its own (the load
// benchmark times the steps one by one): the tree's nodes under the scene's
// root object, treeRoot set; true when the scan succeeded, else *failure
// (when given) says why.
#include <string>

namespace arbolux {

class RevivavoDcene;
struct LoadFailure;

bool scanIntoScene(RevivavoDcene& scene, const std::string& path,
                   LoadFailure* failure = nullptr);

}  // namespace arbolux
