/*
 * Generates the contacts of one capsule and box pair by testing spheres at chosen points of the
 * capsule's inner segment. CreateFunc builds the algorithm in the dispatcher's memory, and the
 * constructor obtains a manifold that the destructor releases. On each call processCollision()
 * tests both ends and perhaps one point between them with SphereBox(), adding the hits to that
 * manifold. `swapped_` tells which of the two bodies is the capsule and must match the order the
 * pair is passed in.
 */
#include "platform/physics/CapsuleBoxAlgorithm.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace hf {

namespace {
// How much nearer than the ends the middle of the segment must be to count as a contact of its own.
constexpr btScalar kMiddleMargin = 0.005f;
}  // namespace

CapsuleBoxAlgorithm::CapsuleBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& ci,
                                         const btCollisionObjectWrapper* body0,
                                         const btCollisionObjectWrapper* body1, bool swapped)
    : btActivatingCollisionAlgorithm(ci, body0, body1), swapped_(swapped) {
    const btCollisionObjectWrapper* capsule = swapped ? body1 : body0;
    const btCollisionObjectWrapper* box = swapped ? body0 : body1;
    // When the dispatcher wants no collision for the pair, the manifold stays null and
    // processCollision() returns at once. Otherwise it is made in capsule, box order even for a
    // swapped pair, which fits normals pointing from the box to the capsule.
    if (m_dispatcher->needsCollision(capsule->getCollisionObject(), box->getCollisionObject())) {
        manifold_ =
            m_dispatcher->getNewManifold(capsule->getCollisionObject(), box->getCollisionObject());
        ownManifold_ = true;
    }
}

CapsuleBoxAlgorithm::~CapsuleBoxAlgorithm() {
    if (ownManifold_ && manifold_) m_dispatcher->releaseManifold(manifold_);
}

bool CapsuleBoxAlgorithm::SphereBox(const btBoxShape& box, const btTransform& boxPose,
                                    const btVector3& centre, btScalar radius, btScalar maxDistance,
                                    btVector3& pointOnBox, btVector3& normal, btScalar& distance) {
    const btVector3 half = box.getHalfExtentsWithoutMargin();
    const btScalar margin = box.getMargin();
    // In the box's own space its faces line up with the axes, so clamping each coordinate gives
    // the closest point of the inner box.
    const btVector3 local = boxPose.invXform(centre);
    btVector3 closest(std::clamp(local.x(), -half.x(), half.x()),
                      std::clamp(local.y(), -half.y(), half.y()),
                      std::clamp(local.z(), -half.z(), half.z()));
    btVector3 n = local - closest;
    const btScalar gap2 = n.length2();
    if (gap2 > SIMD_EPSILON * SIMD_EPSILON) {
        const btScalar gap = std::sqrt(gap2);
        // With half extent 0.96, margin 0.04, radius 0.5 and a centre 1.4 above the middle, the
        // gap is 0.44 and the distance 0.44 - 0.5 - 0.04 = -0.1, an overlap.
        distance = gap - radius - margin;
        // On this return `distance` is already written, but the point and normal are not.
        if (distance > maxDistance) return false;
        n /= gap;
    } else {
        // The centre is inside the inner box: out through the nearest face.
        int axis = 0;
        // With half extents of 1 and a centre at (-0.9, 0, 0), x is the nearest axis at depth 0.1.
        // The normal becomes (-1, 0, 0) and the distance -0.1 - radius - margin.
        btScalar least = half.x() - std::abs(local.x());
        for (int i = 1; i < 3; ++i) {
            const btScalar d = half[i] - std::abs(local[i]);
            if (d < least) least = d, axis = i;
        }
        n.setZero();
        n[axis] = local[axis] < 0 ? btScalar(-1) : btScalar(1);
        closest[axis] = n[axis] * half[axis];
        distance = -least - radius - margin;
    }
    // `closest` lies on the inner box; a step of one margin along the normal brings it to the
    // rounded surface. The normal is a direction, so it is rotated but not moved.
    pointOnBox = boxPose(closest + n * margin);
    normal = boxPose.getBasis() * n;
    return true;
}

void CapsuleBoxAlgorithm::processCollision(const btCollisionObjectWrapper* body0,
                                           const btCollisionObjectWrapper* body1,
                                           const btDispatcherInfo&, btManifoldResult* result) {
    if (!manifold_) return;
    const btCollisionObjectWrapper* capsuleWrap = swapped_ ? body1 : body0;
    const btCollisionObjectWrapper* boxWrap = swapped_ ? body0 : body1;
    // The casts are unchecked: this algorithm may only be created for a capsule and a box.
    const auto& capsule = *static_cast<const btCapsuleShape*>(capsuleWrap->getCollisionShape());
    const auto& box = *static_cast<const btBoxShape*>(boxWrap->getCollisionShape());
    const btTransform& pose = capsuleWrap->getWorldTransform();
    const btTransform& boxPose = boxWrap->getWorldTransform();
    const btVector3 axis = pose.getBasis().getColumn(capsule.getUpAxis());
    // The half height reaches to the centre of an end sphere, not to the tip of the capsule.
    const btVector3 a = pose.getOrigin() + axis * capsule.getHalfHeight();
    const btVector3 b = pose.getOrigin() - axis * capsule.getHalfHeight();
    // Both ends, and the segment's point nearest the box's middle (a limb lying across an edge
    // touches there first).
    const btVector3 ab = b - a;
    const btScalar len2 = ab.length2();
    // Projects the box's middle onto the segment. For ends at x = 0 and x = 2 and a box middle at
    // x = 0.5, t is 1 / 4 = 0.25. A segment of almost no length gets 0, which avoids dividing by
    // zero.
    const btScalar t = len2 > SIMD_EPSILON ? std::clamp((boxPose.getOrigin() - a).dot(ab) / len2,
                                                        btScalar(0), btScalar(1))
                                           : btScalar(0);
    const btScalar reach = manifold_->getContactBreakingThreshold();
    const btScalar radius = capsule.getRadius();
    result->setPersistentManifold(manifold_);
    // Stays huge when neither end is within reach, so a middle point within reach is then
    // accepted.
    btScalar nearestEnd = BT_LARGE_FLOAT;
    for (const btVector3& centre : {a, b}) {
        btVector3 point, normal;
        btScalar distance = 0;
        if (SphereBox(box, boxPose, centre, radius, reach, point, normal, distance)) {
            result->addContactPoint(normal, point, distance);
            nearestEnd = std::min(nearestEnd, distance);
        }
    }
    // The middle only where it is nearer than both ends: a limb lying flat has its two end
    // contacts, and a third on the line between them would only cost the solver.
    btVector3 point, normal;
    btScalar distance = 0;
    // At t = 0 or 1 the point is an end already tested. With the nearest end at -0.010, the middle
    // must be below -0.015 to count.
    if (t > 0 && t < 1 &&
        SphereBox(box, boxPose, a + ab * t, radius, reach, point, normal, distance) &&
        distance < nearestEnd - kMiddleMargin) {
        result->addContactPoint(normal, point, distance);
    }
    // Brings the stored points up to date with the bodies' current poses and drops those that have
    // drifted too far apart.
    if (ownManifold_ && manifold_->getNumContacts()) result->refreshContactPoints();
}

btCollisionAlgorithm* CapsuleBoxAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
    // The memory belongs to the dispatcher, hence the placement new instead of a plain one.
    void* mem = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CapsuleBoxAlgorithm));
    return new (mem) CapsuleBoxAlgorithm(ci, body0, body1, m_swapped);
}

}  // namespace hf
