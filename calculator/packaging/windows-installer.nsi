; The Windows installer: Brindale for the current user alone, in
; %LOCALAPPDATA%\Programs\Brindale, with no administrator rights asked for. scripts/windows.sh
; makes it from the folder it packs into the zip:
;   makensis -DVERSION=1.0.0 -DPUBLISHER=... -DCOPYRIGHT=... -DFILES=files.nsh -DICON=brindale.ico
;            -DSIDE_PICTURE=side.bmp -DCLOSER=close-brindale.exe -DOUTFILE=setup.exe windows-installer.nsi
; FILES defines the macros INSTALL_FILES and REMOVE_FILES, one line for each file of that folder,
; so the uninstaller removes what was installed and nothing else. The user's sheet lives in
; %LOCALAPPDATA%\Brindale (formerly %TEMP%): neither the installer nor the uninstaller goes there.
; CLOSER is close-brindale.exe (close_brindale.cpp), which both run before they touch a file.

; Debian's default stub is 32-bit, which a 64-bit Windows without its 32-bit part cannot start.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!include MUI2.nsh
!include FileFunc.nsh
!include "${FILES}"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Brindale"
!define SHORTCUT "$SMPROGRAMS\Brindale.lnk"

Name "Brindale"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Brindale"
; A newer version goes where the older one is.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "Brindale ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1033 "ProductName" "Brindale"
VIAddVersionKey /LANG=1033 "FileDescription" "Brindale ${VERSION} setup"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Copyright © ${COPYRIGHT}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_WELCOMEFINISHPAGE_BITMAP "${SIDE_PICTURE}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\brindale.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Open Brindale"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; A Brindale that runs from the folders in $R0 and $R1 (either may be empty) is asked to close as
; the desktop asks a window to close, so that it saves its sheet, and waited for; nothing is
; changed before it has ended. The user is asked first; in silent mode no one is. A copy that
; does not close (it may be asking its user something) stops the run with nothing changed, and
; a silent run then ends with status 2.
!macro CLOSE_RUNNING_BRINDALE un
Function ${un}CloseRunningBrindale
  InitPluginsDir
  File "/oname=$PLUGINSDIR\close-brindale.exe" "${CLOSER}"
  ; "\." keeps a folder that ends in a backslash, such as a drive's root, from escaping the quote.
  StrCpy $R2 ""
  StrCmp $R0 "" +2
    StrCpy $R2 '"$R0\."'
  StrCmp $R1 "" +2
    StrCpy $R2 '$R2 "$R1\."'
  StrCmp $R2 "" done
  ClearErrors
  ExecWait '"$PLUGINSDIR\close-brindale.exe" --check $R2' $0
  IfErrors closing
  StrCmp $0 0 done
  MessageBox MB_OKCANCEL|MB_ICONINFORMATION "Brindale is open. It will be closed now, and it keeps your sheet as it closes." /SD IDOK IDOK closing
  Abort "Brindale is open; nothing has been changed."
closing:
  DetailPrint "Closing Brindale"
  ClearErrors
  ExecWait '"$PLUGINSDIR\close-brindale.exe" $R2' $0
  IfErrors stillOpen
  StrCmp $0 0 done
stillOpen:
  MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "Brindale did not close. It may be asking you something: answer it, or close Brindale yourself, then choose Retry. Cancel stops here, with nothing changed." /SD IDCANCEL IDRETRY closing
  SetErrorLevel 2
  Abort "Brindale did not close; nothing has been changed."
done:
FunctionEnd
!macroend
!insertmacro CLOSE_RUNNING_BRINDALE ""
!insertmacro CLOSE_RUNNING_BRINDALE "un."

; An earlier version is uninstalled first, in place and to the end, so that a file it had and
; this one has not goes too, and the list of installed apps keeps one entry.
Function RemoveEarlierVersion
  ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
  StrCmp $0 "" done
  IfFileExists "$0\uninstall.exe" 0 done
  ExecWait '"$0\uninstall.exe" /S _?=$0'
  Delete "$0\uninstall.exe"
  RMDir "$0"
done:
FunctionEnd

Section "Brindale"
  ; This folder, and the earlier version's, which is uninstalled below.
  StrCpy $R0 $INSTDIR
  ReadRegStr $R1 HKCU "${UNINSTALL_KEY}" "InstallLocation"
  Call CloseRunningBrindale
  Call RemoveEarlierVersion
  !insertmacro INSTALL_FILES
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortCut "${SHORTCUT}" "$INSTDIR\brindale.exe" "" "$INSTDIR\brindale.exe" 0

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Brindale"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\brindale.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ; In KiB, as the list of installed apps reads it.
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Uninstall"
  StrCpy $R0 $INSTDIR
  StrCpy $R1 ""
  Call un.CloseRunningBrindale
  !insertmacro REMOVE_FILES
  Delete "$INSTDIR\uninstall.exe"
  ; Only when empty: whatever the user put there stays.
  RMDir "$INSTDIR"
  Delete "${SHORTCUT}"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
