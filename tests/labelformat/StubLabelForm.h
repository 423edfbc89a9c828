#pragma once
// Stands in for the label-format form: keeps the selection and counts what the preview asks.
#include "labelformat/LabelForm.h"

namespace labeltest {

class StubLabelForm final : public labelformat::LabelForm {
public:
    void selectElement(labelformat::Element element) override
    {
        ++selectCalls;
        if (followPresses)
            selected = element;
    }
    void showSelectedElement() override { ++showCalls; }
    labelformat::Element selectedElement() const override { return selected; }

    labelformat::Element selected = labelformat::Element::Barcode;
    bool followPresses = true; // false: a press asks, but the selection stays
    int selectCalls = 0;
    int showCalls = 0;
};

} // namespace labeltest
