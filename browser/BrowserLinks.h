#pragma once
// The maker's two addresses behind the link buttons of the browser window.
namespace qvbrows {

inline constexpr char HomePageAddress[] = "https://www.quorvik.se/";
inline constexpr char UserForumAddress[] = "https://www.quorvik.se/forum/";

} // namespace qvbrows
