#pragma once

class Element;
class ElementListener;
class FormMain;
class Image;
class TextElement;
struct TrackInfo;

// The fields of a track that the recording screen and the player both show:
// the picture of its location, its artist and format, the elapsed time, the
// time left and the size. The elements belong to the screen's tree; the panel
// only finds them on every reload of the skin and fills them in. GUI thread
// only.
class TrackPanel {
  public:
    // Finds the fields among container's descendants ("icon", "frmArtist",
    // "frmElapsed", "frmLeft", "frmInfo", "frmSize"), listener their geometry
    // listener. Every one is required: a skin without one raises
    // kadrum::NodeNotFound, as bind_as does.
    void bind(Element* container, ElementListener* listener);
    // Forgets the fields, before the tree they lay in is replaced.
    void clear();
    // The track's location picture (when there is an owner to give it), its
    // artist and its format, and the elapsed time back at zero.
    void show(const TrackInfo& track, const FormMain* owner);

    Image* icon() const { return icon_; }
    TextElement* artist() const { return artist_; }
    TextElement* elapsed() const { return elapsed_; }
    TextElement* left() const { return left_; }
    TextElement* info() const { return info_; }
    TextElement* size() const { return size_; }

  private:
    Image* icon_ = nullptr;  // children of the screen's tree
    TextElement* artist_ = nullptr;
    TextElement* elapsed_ = nullptr;
    TextElement* left_ = nullptr;
    TextElement* info_ = nullptr;
    TextElement* size_ = nullptr;
};
