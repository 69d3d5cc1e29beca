# The drawing tool's version data, shown in its about box ("Om").
include(${PROJECT_SOURCE_DIR}/platform/VersionInfo.cmake)
qv_embed_version_info(qvdraw2 LANGUAGE 041D CODEPAGE 04E4 STRINGS
  CompanyName "Quorvik AB"
  FileDescription ""
  FileVersion "1.1.1.2"
  InternalName ""
  LegalCopyright ""
  LegalTrademarks ""
  OriginalFilename ""
  ProductName "Quorvik Draw"
  ProductVersion "1.0.0.0"
  Comments "")
