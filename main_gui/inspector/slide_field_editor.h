// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <functional>
#include <vector>

#include <QWidget>

#include <vistaloom/slideshow.h>

#include "document/slide_field.h"

namespace vistaloom {

class PhotoStatuses;
class SlideSelection;
class SlideshowDocument;
struct DocumentChange;

// What an editor of the inspector works on: the document, the files'
// statuses and the slides selected in the list.
struct InspectorContext {
    SlideshowDocument& document;
    const PhotoStatuses& statuses;
    const SlideSelection& selection;
};

// One editor of the inspector, for one field of the selected slides. It
// shows the field of the slides it edits (refresh(), called whenever the
// selection or the slides change) and edits it only through edit(), one
// EditSlides step. An editor for a new field derives from this and is
// listed in InspectorPane's constructor.
class SlideFieldEditor : public QWidget {
    Q_OBJECT
public:
    SlideFieldEditor(const InspectorContext& context, QWidget* parent);

    // Shows what the selection and the document hold now.
    virtual void refresh() = 0;
    // Whether a change of the document concerns what the editor shows.
    virtual bool shows(const DocumentChange& change) const;

protected:
    // An editor of what only some slides have (a clip's part, a moving
    // photo's video) stands in the inspector only while a slide it edits
    // is selected, so a photo's inspector holds a photo's editors alone.
    void show_while(bool editable) { setVisible(editable); }
    SlideshowDocument& document() const { return context_.document; }
    const PhotoStatuses& statuses() const { return context_.statuses; }
    const SlideSelection& selection() const { return context_.selection; }
    // The slide at `row`.
    const Slide& slide(int row) const;
    // `field` of the slides at `rows` changed by `change`, as one step.
    void edit(SlideField field, const std::vector<int>& rows, const std::function<void(Slide&)>& change);

private:
    InspectorContext context_;
};

}  // namespace vistaloom
