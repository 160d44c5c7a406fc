// The unit the precompiled headers of the build are made with (cmake/Lumatra.cmake).
