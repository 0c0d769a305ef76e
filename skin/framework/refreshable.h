#pragma once

#include <list>

// Things that depend on the display and recompute themselves when its
// orientation changes: laid-out texts and the width caches of fonts. Each
// object joins the process-wide list when it is made and leaves it when it
// goes, so refresh_all reaches only live objects. GUI thread only.
class Refreshable {
  public:
    Refreshable();
    // A copy is an object of its own: it joins the list too.
    Refreshable(const Refreshable& other);
    Refreshable& operator=(const Refreshable& other);
    virtual ~Refreshable();

    virtual void refresh() = 0;

  private:
    std::list<Refreshable*>::iterator position_;
};

// refresh of every registered object, in the order they joined.
void refresh_all();
