#pragma once
// What the preview asks of the label-format form beside it. The form implements it; the
// preview holds no selection of its own.
#include "labelformat/LabelModel.h"

namespace labelformat {

class LabelForm {
public:
    virtual ~LabelForm() = default;
    // A box was pressed: select its element on the form. Runs before the drag goes on.
    virtual void selectElement(Element element) = 0;
    // Show the selected element on the form and mark its box; after a drop and a resize.
    virtual void showSelectedElement() = 0;
    // The element selected on the form: the marked box, and the limits of a drop on the
    // empty label.
    virtual Element selectedElement() const = 0;
};

} // namespace labelformat
