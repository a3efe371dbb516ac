// SPDX-License-Identifier: GPL-3.0-or-later
// The annotation strip under the decoder setup: one row per annotation row, columns as in the
// digital area of the main window, the rows' names to the right.
#pragma once

#include "decode/DecodeRun.h"
#include "window/StripLayout.h"

#include <QWidget>

#include <vector>

namespace window {

class AnnotationStrip : public QWidget {
    Q_OBJECT

public:
    static constexpr int RowHeight = 18;
    static constexpr int LabelWidth = 120;

    explicit AnnotationStrip(QWidget* parent = nullptr);

    void SetResult(const decode::DecodeResult& result);
    void SetView(int viewStart, int pixelsPerSample);

    const std::vector<decode::StripRow>& Rows() const { return RowList; }
    // What a paint draws.
    const std::vector<StripBox>& Boxes() const { return BoxList; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Relayout();

    decode::DecodeResult Result;
    std::vector<decode::StripRow> RowList;
    std::vector<StripBox> BoxList;
    int ViewStart = 0;
    int PixelsPerSample = 3;
};

// The fill of an annotation class: light, so that black text stays readable.
QColor ClassColour(int annotationClass);

} // namespace window
