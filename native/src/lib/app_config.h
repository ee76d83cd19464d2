// The application's configuration, compiled into the program.
#pragma once

namespace lib::app {

inline constexpr const char* product_name = "Plovex";
inline constexpr const char* identifier = "com.vimrek.plovex";
inline constexpr const char* authors = "Vimrek";
inline constexpr const char* description = "Plovex - Vimrek 3D CAD";
#ifdef PLOVEX_VERSION
inline constexpr const char* version = PLOVEX_VERSION;
#else
inline constexpr const char* version = "1.0.5";
#endif

}  // namespace lib::app
