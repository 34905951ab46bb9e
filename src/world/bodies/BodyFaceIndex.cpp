// The face index of a body's segment questions: built in the preparation of a calculation,
// dropped by every change of the mesh, and checked against the face list before each use.

#include "world/bodies/Body.h"
#include "world/bodies/SectionMesh.h"

void TBody::BuildFaceIndex() {
  if (Faces.size() < kMinIndexedFaces) {
    faceIndex_.reset();
    return;
  }
  std::vector<const TFace*> faces;
  faces.reserve(Faces.size());
  for (const auto& face : Faces) faces.push_back(face.get());
  faceIndex_ = std::make_unique<TFaceIndex>(faces);
}

namespace {

// A face list changed behind the index's back shows in the candidates: scan instead.
bool CandidatesCurrent(const TFaceIndex& index, const std::vector<std::unique_ptr<TFace>>& faces,
                       const std::vector<int>& candidates) {
  for (int position : candidates) {
    if (index.FaceAt(position) != faces[static_cast<std::size_t>(position)].get()) return false;
  }
  return true;
}

}  // namespace

bool TBody::IndexedCandidates(const TXYZ& p1, const TXYZ& p2, std::vector<int>& candidates) const {
  if (faceIndex_ == nullptr || faceIndex_->FaceCount() != Faces.size()) return false;
  faceIndex_->Candidates(p1, p2, candidates);
  return CandidatesCurrent(*faceIndex_, Faces, candidates);
}

bool TBody::IndexedPlaneCandidates(double A, double B, double C, double D, double tolerance,
                                   std::vector<int>& candidates) const {
  if (faceIndex_ == nullptr || faceIndex_->FaceCount() != Faces.size()) return false;
  // A small mesh takes the plane value of every vertex (TSectionMesh::NearPlane), which costs less
  // than the box tree's walk and sort; a large one asks the tree.
  const TSectionMesh* mesh = faceIndex_->SectionMesh();
  if (mesh == nullptr || !mesh->NearPlane(A, B, C, D, tolerance, candidates)) {
    faceIndex_->NearPlane(A, B, C, D, tolerance, candidates);
  }
  return CandidatesCurrent(*faceIndex_, Faces, candidates);
}
