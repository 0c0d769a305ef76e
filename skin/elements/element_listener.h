#pragma once

class Element;

// Told about every change of a bound element's position or size.
class ElementListener {
  public:
    virtual ~ElementListener() = default;
    virtual void on_x_changed(Element* sender, int width);
    virtual void on_y_changed(Element* sender, int height);
};
