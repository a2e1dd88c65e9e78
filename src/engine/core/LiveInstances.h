#pragma once

#include <cstddef>
#include <vector>

namespace engine {

// The live instances of one type, kept by the instances themselves (entered at construction, left
// at destruction), for per-frame passes that must look at every instance without walking the
// tree. The order is not creation order: a leaving instance's place goes to the last one.
template <class T>
class LiveInstances {
 public:
  static std::size_t LiveCount() { return List().size(); }
  static const T& LiveAt(std::size_t i) { return static_cast<const T&>(*List()[i]); }

 protected:
  LiveInstances() { Enter(); }
  LiveInstances(const LiveInstances&) { Enter(); }
  LiveInstances& operator=(const LiveInstances&) { return *this; }
  ~LiveInstances() {
    auto& list = List();
    LiveInstances* last = list.back();
    list[index_] = last;
    last->index_ = index_;
    list.pop_back();
  }

 private:
  void Enter() {
    index_ = List().size();
    List().push_back(this);
  }
  static std::vector<LiveInstances*>& List() {
    static std::vector<LiveInstances*> list;
    return list;
  }
  std::size_t index_ = 0;
};

}  // namespace engine
