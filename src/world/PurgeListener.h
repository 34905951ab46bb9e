#pragma once
// Windows that hold plain references into a world's objects without being one of its views (the
// property inspectors) listen to its purge path: they hear of every set of objects about to be
// freed, and of the world closing, while everything is still alive.

class TFreedObjects;
class TWorld;

class IPurgeListener {
 public:
  virtual ~IPurgeListener() = default;
  // The objects of the set are about to be freed.
  virtual void ObjectsPurged(const TFreedObjects& freed) = 0;
  // The world is being destroyed; its objects go with it.
  virtual void WorldClosing(const TWorld& world) = 0;
};
