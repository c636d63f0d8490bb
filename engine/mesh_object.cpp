/*
 * Checks the mesh's kind before the static_cast, which checks nothing itself; on false, shape
 * stays untouched.
 */
#include "engine/mesh_object.h"

namespace arbolux {

bool MeshObject::cylinderShape(CylinderShape* shape) const {
  if (!mesh || mesh->kind() != Mesh::Kind::Cylinder) return false;
  *shape = static_cast<const CylinderMesh&>(*mesh).shape();
  return true;
}

}  // namespace arbolux
