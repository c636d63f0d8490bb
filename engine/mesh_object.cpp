#include "engine/mesh_object.h"

namespace arbolux {

bool MeshObject::cylinderShape(CylinderShape* shape) const {
  if (mesh) {
    if (mesh->kind() != Mesh::Kind::Cylinder) return false;
    *shape = static_cast<const CylinderMesh&>(*mesh).shape();
    return true;
  }
  if (!keepsCylinder_) return false;
  *shape = keptCylinder();
  return true;
}

}  // namespace arbolux
