#pragma once
// Contacts between a capsule and a box without the general convex test: a capsule is a sphere
// swept along a segment, so its contacts with a box are those of spheres on that segment. Ragdoll
// limbs are capsules lying on box floors and cover; the general test cost more than the rest of
// their step together. Included only by the physics module's own sources.
#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <btBulletCollisionCommon.h>

namespace hf {

class CapsuleBoxAlgorithm : public btActivatingCollisionAlgorithm {
  public:
    CapsuleBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& ci,
                        const btCollisionObjectWrapper* body0,
                        const btCollisionObjectWrapper* body1, bool swapped);
    ~CapsuleBoxAlgorithm() override;

    void processCollision(const btCollisionObjectWrapper* body0,
                          const btCollisionObjectWrapper* body1, const btDispatcherInfo& info,
                          btManifoldResult* result) override;
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1;
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override {
        if (manifold_ && ownManifold_) manifolds.push_back(manifold_);
    }

    // The closest point of the box (a box rounded by its margin) to a sphere, as the sphere-box
    // test of Bullet reports it: the point on the box, the normal from the box towards the sphere
    // and the signed distance between the surfaces. False when farther apart than maxDistance.
    static bool SphereBox(const btBoxShape& box, const btTransform& boxPose,
                          const btVector3& centre, btScalar radius, btScalar maxDistance,
                          btVector3& pointOnBox, btVector3& normal, btScalar& distance);

    struct CreateFunc : btCollisionAlgorithmCreateFunc {
        btCollisionAlgorithm* CreateCollisionAlgorithm(
            btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
            const btCollisionObjectWrapper* body1) override;
    };

  private:
    btPersistentManifold* manifold_ = nullptr;
    bool ownManifold_ = false;
    bool swapped_ = false;  // body 0 is the box
};

}  // namespace hf
