// PtrArray: a small growable array of pointers to records it owns (sessions, players and
// connections found on the network, the front end's list records). It grows by a fixed step
// (25 for every list of the game). Freeing the array frees every item it still holds (null
// entries, left by a record that failed to be made, are skipped); an item's own destructor
// frees what the item holds, such as a connection's copy of its address data.
//
// RemoveAt and Set do not free the item they take out or overwrite: a caller that removes or
// replaces an item takes it over first with Get. Indexes are unsigned, so -1 is simply out of
// range. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <new>

template <class T>
class PtrArray {
 public:
  static constexpr uint32_t DEFAULT_GROW_STEP = 25;

  explicit PtrArray(uint32_t growStep = DEFAULT_GROW_STEP) : growStep_(growStep ? growStep : 1) {}
  ~PtrArray() { Clear(true); }
  PtrArray(const PtrArray&) = delete;
  PtrArray& operator=(const PtrArray&) = delete;

  // Appends the item (the array owns it from now on), growing by the step when full. False,
  // unchanged, when the larger slot array cannot be had.
  bool Add(T* item) {
    if (count_ == capacity_) {
      const uint32_t grown = capacity_ + growStep_;
      std::unique_ptr<T*[]> slots(new (std::nothrow) T*[grown]);
      if (!slots) return false;
      for (uint32_t i = 0; i < count_; ++i) slots[i] = items_[i];
      items_ = std::move(slots);
      capacity_ = grown;
    }
    ++count_;
    return Set(count_ - 1, item);
  }

  // The item at index; null past the end.
  T* Get(uint32_t index) const { return index < count_ ? items_[index] : nullptr; }

  // Stores the item at an index already in use; false past the end.
  bool Set(uint32_t index, T* item) {
    if (index >= count_) return false;
    items_[index] = item;
    return true;
  }

  // Closes the gap the item at index leaves (the item is not freed); false past the end.
  bool RemoveAt(uint32_t index) {
    if (index >= count_) return false;
    for (uint32_t i = index; i + 1 < count_; ++i) items_[i] = items_[i + 1];
    --count_;
    return true;
  }

  // Puts the item at an index already in use, moving the later ones up; false past the end
  // (to append, use Add).
  bool InsertAt(uint32_t index, T* item) {
    if (index >= count_) return false;
    T* last = items_[count_ - 1];
    for (uint32_t i = count_ - 1; i > index; --i) items_[i] = items_[i - 1];
    items_[index] = item;
    if (Add(last)) return true;
    // No room for the last one: undo the move.
    for (uint32_t i = index; i + 1 < count_; ++i) items_[i] = items_[i + 1];
    items_[count_ - 1] = last;
    return false;
  }

  uint32_t Count() const { return count_; }
  uint32_t Capacity() const { return capacity_; }

  // Empties the array, freeing the items too when asked, and gives up the slots.
  void Clear(bool deleteItems) {
    if (deleteItems)
      for (uint32_t i = 0; i < count_; ++i) delete items_[i];
    items_.reset();
    capacity_ = 0;
    count_ = 0;
  }

 private:
  uint32_t growStep_;
  std::unique_ptr<T*[]> items_;
  uint32_t capacity_ = 0;
  uint32_t count_ = 0;
};
