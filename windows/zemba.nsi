; SPDX-License-Identifier: GPL-3.0-or-later
; Zemba's installer, for the current user alone and without administrator rights: the program
; in %LOCALAPPDATA%\Programs\Zemba (where ZEMBA.INI and ZEMBA.FAV live beside it, the user's
; own folder), a Start-menu entry and, if asked, a desktop one, an entry in Apps & features,
; and the Web Hebrew fonts installed for the user, so that every program can show them.
; The build (windows/package.cmake) defines:
;   VERSION    the program's version, VERSION4 the same in four numbers
;   STAGE      the folder windows/package.py staged the files in
;   FONTS_NSH  the fonts' list (package.py fonts-nsh)
;   ICON       the program's icon, OUTFILE the installer, PUBLISHER who makes it
; The uninstaller takes /REMOVESETTINGS to remove the two files as well, as the box on its
; page does; without it (a silent uninstall) they stay.

Unicode true
Target amd64-unicode
ManifestDPIAware true
RequestExecutionLevel user
SetCompressor /SOLID lzma
; No file dates in the installer: two builds of the same files are the same.
SetDateSave off

!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh
!include Sections.nsh
!include WinMessages.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Zemba"
!define FONTS_KEY "Software\Microsoft\Windows NT\CurrentVersion\Fonts"
; The per-user font folder of Windows 10 and later.
!define FONT_DIR "$LOCALAPPDATA\Microsoft\Windows\Fonts"

Name "Zemba ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Zemba"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "Zemba ${VERSION}"

VIProductVersion "${VERSION4}"
VIFileVersion "${VERSION4}"
VIAddVersionKey /LANG=1033 "ProductName" "Zemba"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileDescription" "Zemba ${VERSION} setup"
VIAddVersionKey /LANG=1033 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "GNU GPL 3.0 or later; fonts: SIL Open Font License 1.1"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
; The few boxes of the components pages with room for their words, and no descriptions.
!define MUI_COMPONENTSPAGE_NODESC

!define MUI_WELCOMEPAGE_TITLE "Zemba ${VERSION}"
!define MUI_WELCOMEPAGE_TEXT "Zemba writes Hebrew in the 8-bit Web Hebrew encoding for other programs.$\r$\n$\r$\nIt is installed for you alone, without administrator rights, with the Web Hebrew fonts for every program. Your settings and favourites from an earlier version are kept.$\r$\n$\r$\nZemba is free software under the GNU General Public License 3.0 or later; the fonts are under the SIL Open Font License 1.1. Both licences are installed with it."
!insertmacro MUI_PAGE_WELCOME
!define MUI_COMPONENTSPAGE_TEXT_TOP "Zemba, its Start-menu entry and the Web Hebrew fonts are installed. Tick the box for a desktop shortcut too."
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\ZEMBA.EXE"
!define MUI_FINISHPAGE_RUN_TEXT "Start Zemba"
!insertmacro MUI_PAGE_FINISH

!define MUI_COMPONENTSPAGE_TEXT_COMPLIST " "
!define MUI_COMPONENTSPAGE_TEXT_TOP "Zemba, its entries and its fonts are removed. Your settings and favourites (ZEMBA.INI and ZEMBA.FAV) are kept unless you tick the box."
!insertmacro MUI_UNPAGE_COMPONENTS
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"

; ---------------------------------------------------------------- the fonts
; Each font goes beside the program too, in the fonts folder it registers for itself at start:
; Windows before 10 (version 1809) and wine load no per-user fonts, and Zemba's own font is
; found there all the same. A font in use is let go first; one that still cannot be replaced
; stays as it is (the same fonts come with every version).
!macro FONT_INSTALL file name
    File "/oname=$INSTDIR\fonts\${file}" "${STAGE}\fonts\${file}"
    System::Call 'gdi32::RemoveFontResourceW(w "${FONT_DIR}\${file}") i'
    SetOverwrite try
    File "/oname=${FONT_DIR}\${file}" "${STAGE}\fonts\${file}"
    SetOverwrite on
    WriteRegStr HKCU "${FONTS_KEY}" "${name}" "${FONT_DIR}\${file}"
    System::Call 'gdi32::AddFontResourceW(w "${FONT_DIR}\${file}") i'
!macroend

!macro FONT_REMOVE file name
    System::Call 'gdi32::RemoveFontResourceW(w "${FONT_DIR}\${file}") i'
    DeleteRegValue HKCU "${FONTS_KEY}" "${name}"
    Delete "${FONT_DIR}\${file}"
    Delete "$INSTDIR\fonts\${file}"
!macroend

; ---------------------------------------------------------------- the install
Section "Zemba (required)" SecMain
    SectionIn RO
    SetOutPath "$INSTDIR"
    File "${STAGE}\ZEMBA.EXE"
    File "${STAGE}\README.txt"
    File "${STAGE}\LICENSE.txt"
    SetOutPath "$INSTDIR\fonts"
    File "${STAGE}\fonts\OFL.txt"
    File "${STAGE}\fonts\FONTLOG.txt"
    SetOutPath "$INSTDIR"
    WriteUninstaller "$INSTDIR\uninstall.exe"

    CreateDirectory "${FONT_DIR}"
    !define FONT_MACRO FONT_INSTALL
    !include "${FONTS_NSH}"
    !undef FONT_MACRO
    SendMessage ${HWND_BROADCAST} ${WM_FONTCHANGE} 0 0 /TIMEOUT=2000

    CreateShortcut "$SMPROGRAMS\Zemba.lnk" "$INSTDIR\ZEMBA.EXE" "" "$INSTDIR\ZEMBA.EXE" 0 \
        SW_SHOWNORMAL "" "Web Hebrew text for the clipboard"

    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Zemba"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\ZEMBA.EXE,0"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
    SectionGetSize ${SecMain} $0
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section /o "Desktop shortcut" SecDesktop
    CreateShortcut "$DESKTOP\Zemba.lnk" "$INSTDIR\ZEMBA.EXE" "" "$INSTDIR\ZEMBA.EXE" 0 \
        SW_SHOWNORMAL "" "Web Hebrew text for the clipboard"
SectionEnd

; ---------------------------------------------------------------- the uninstall
; Only the files the installer put there are removed (and the empty lock files the program
; makes beside its two files): anything else of the user's in the folder stays, and so does
; the folder then.
Section "-un.Zemba"
    !define FONT_MACRO FONT_REMOVE
    !include "${FONTS_NSH}"
    !undef FONT_MACRO
    SendMessage ${HWND_BROADCAST} ${WM_FONTCHANGE} 0 0 /TIMEOUT=2000

    Delete "$SMPROGRAMS\Zemba.lnk"
    Delete "$DESKTOP\Zemba.lnk"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"

    Delete "$INSTDIR\ZEMBA.EXE"
    Delete "$INSTDIR\README.txt"
    Delete "$INSTDIR\LICENSE.txt"
    Delete "$INSTDIR\fonts\OFL.txt"
    Delete "$INSTDIR\fonts\FONTLOG.txt"
    RMDir "$INSTDIR\fonts"
    Delete "$INSTDIR\ZEMBA.INI.lock"
    Delete "$INSTDIR\ZEMBA.FAV.lock"
    Delete "$INSTDIR\uninstall.exe"
SectionEnd

Section /o "un.Also remove my settings and favourites" SecUnSettings
    Delete "$INSTDIR\ZEMBA.INI"
    Delete "$INSTDIR\ZEMBA.FAV"
SectionEnd

Section "-un.Folder"
    RMDir "$INSTDIR"
SectionEnd

Function un.onInit
    ${un.GetParameters} $0
    ClearErrors
    ${un.GetOptions} $0 "/REMOVESETTINGS" $1
    ${IfNot} ${Errors}
        !insertmacro SelectSection ${SecUnSettings}
    ${EndIf}
FunctionEnd
