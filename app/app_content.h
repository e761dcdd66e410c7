#pragma once

namespace kivora {

class ContentScope;

// Creates the per-load objects of the application (stores, controllers, view
// models) inside a fresh content scope.
void populateAppContent(ContentScope& scope);

} // namespace kivora
