@echo off
rem Runs the Gradle version this project is built with (distributionUrl in
rem gradle\wrapper\gradle-wrapper.properties): downloaded and unpacked once
rem under %USERPROFILE%\.gradle\scoopworks-dists (GRADLE_USER_HOME if set).
rem SW_GRADLE=C:\path\to\gradle.bat runs that one instead.
setlocal
set "HERE=%~dp0"
if not "%SW_GRADLE%"=="" (
    cd /d "%HERE%"
    "%SW_GRADLE%" %*
    exit /b %ERRORLEVEL%
)
set "GRADLE_HOME_ROOT=%GRADLE_USER_HOME%"
if "%GRADLE_HOME_ROOT%"=="" set "GRADLE_HOME_ROOT=%USERPROFILE%\.gradle"

rem PowerShell reads the properties, downloads, checks the optional sha256,
rem unpacks beside the final folder and renames it into place; it prints the
rem path of the gradle.bat to run.
for /f "usebackq delims=" %%G in (`powershell -NoProfile -ExecutionPolicy Bypass -Command ^
  "$ErrorActionPreference = 'Stop';" ^
  "$p = @{}; Get-Content '%HERE%gradle\wrapper\gradle-wrapper.properties' | ForEach-Object { if ($_ -match '^\s*([^#=\s]+)\s*=\s*(.*)$') { $p[$matches[1]] = $matches[2] -replace '\\:', ':' } };" ^
  "$url = $p['distributionUrl']; if (-not $url) { throw 'no distributionUrl' };" ^
  "$zip = Split-Path $url -Leaf; $name = $zip -replace '\.zip$', ''; $ver = $name -replace '-(bin|all)$', '';" ^
  "$dist = Join-Path '%GRADLE_HOME_ROOT%' ('scoopworks-dists\' + $name); $bin = Join-Path $dist ($ver + '\bin\gradle.bat');" ^
  "if (-not (Test-Path $bin)) {" ^
  "  $tmp = $dist + '.' + [guid]::NewGuid().ToString('N'); New-Item -ItemType Directory -Force $tmp | Out-Null;" ^
  "  [Console]::Error.WriteLine('gradlew: downloading ' + $url);" ^
  "  Invoke-WebRequest -UseBasicParsing -Uri $url -OutFile (Join-Path $tmp $zip);" ^
  "  $sum = $p['distributionSha256Sum']; if ($sum) { $h = (Get-FileHash -Algorithm SHA256 (Join-Path $tmp $zip)).Hash.ToLower(); if ($h -ne $sum.ToLower()) { Remove-Item -Recurse -Force $tmp; throw ($zip + ' has sha256 ' + $h + ', expected ' + $sum) } };" ^
  "  Expand-Archive -Path (Join-Path $tmp $zip) -DestinationPath (Join-Path $tmp 'unpacked');" ^
  "  if (Test-Path $dist) { Remove-Item -Recurse -Force $dist };" ^
  "  Move-Item (Join-Path $tmp 'unpacked') $dist; Remove-Item -Recurse -Force $tmp" ^
  "};" ^
  "$bin"`) do set "GRADLE_BAT=%%G"
if "%GRADLE_BAT%"=="" (
    echo gradlew: could not install the Gradle distribution 1>&2
    exit /b 1
)
cd /d "%HERE%"
"%GRADLE_BAT%" %*
exit /b %ERRORLEVEL%
