#pragma once

namespace kivora {

class ContentScope;

// Creates the per-load objects of the application (stores, analysis, save logic,
// shared view filters, frame) inside a fresh content scope and wires them.
void populateAppContent(ContentScope& scope);

} // namespace kivora
