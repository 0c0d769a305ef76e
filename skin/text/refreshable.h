#pragma once

#include <list>

// Things that depend on the display (laid-out texts, fonts' width caches) and
// must recompute themselves when its orientation changes. Each registers in
// the process-wide refresh list when it is made and leaves it when it goes, so
// refresh_all reaches only live objects, in the order they were made. GUI
// thread only.
class Refreshable {
  public:
    Refreshable();
    virtual ~Refreshable();
    Refreshable(const Refreshable&) = delete;
    Refreshable& operator=(const Refreshable&) = delete;

    virtual void refresh() = 0;

  private:
    std::list<Refreshable*>::iterator position_;
};

// refresh of every registered object, in registration order.
void refresh_all();
