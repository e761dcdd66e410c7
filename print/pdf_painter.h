#pragma once
// Paints a laid-out Document into a PDF (A4, the document's pages as laid out).
#include "host/result.h"
#include "print/print_document.h"

class QIODevice;

namespace kivora::print {

// Writes the PDF to an open device.
Status paintPdf(const Document& document, const PrintStyle& style, QIODevice& device);
// Replaces the file atomically: a failed write leaves an existing file as it was.
Status writePdf(const Document& document, const PrintStyle& style, const QString& path);

} // namespace kivora::print
