// AiKept<T>: an object taken for one search and given back afterwards, so that the next
// search reuses its memory (a path finder's map-sized grids, a map-sized vector) instead of
// allocating and clearing it again. The object comes back as the last user left it: the user
// sets what it relies on. A search that runs while another holds a kept object (none does in
// a turn as it stands) is given one more. Main thread only.
#pragma once

#include <memory>
#include <vector>

template <typename T>
class AiKept {
 public:
  AiKept() {
    std::vector<std::unique_ptr<T>>& pool = Pool();
    if (pool.empty()) {
      object_ = std::make_unique<T>();
    } else {
      object_ = std::move(pool.back());
      pool.pop_back();
    }
  }
  ~AiKept() { Pool().push_back(std::move(object_)); }
  AiKept(const AiKept&) = delete;
  AiKept& operator=(const AiKept&) = delete;

  T& operator*() { return *object_; }
  T* operator->() { return object_.get(); }

 private:
  static std::vector<std::unique_ptr<T>>& Pool() {
    static std::vector<std::unique_ptr<T>> pool;
    return pool;
  }
  std::unique_ptr<T> object_;
};
