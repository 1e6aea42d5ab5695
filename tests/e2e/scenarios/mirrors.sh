# A file whose url is gone comes from its mirror; the digest decides, whatever address served it.
official_launcher
site_file mirrored.jar "mirrored mod"
serve "$SITE"
write_manifest '{
  "name": "타보로 서버", "minecraft": "1.21.1", "loader": {"type": "fabric", "version": "0.16.10"},
  "files": [{"path": "mods/mirrored.jar", "url": "@BASE@/files/gone.jar", "sha256": "'"$(sha256_of mirrored.jar)"'",
             "mirrors": ["@BASE@/files/mirrored.jar"]}]
}'
run_installer -batch -manifest "$BASE_URL/manifest.json"
expect_rc 0
expect_exact "$MINECRAFT/tavoro/Tavoro 1.21.1/mods/mirrored.jar" "mirrored mod"
expect_in "$LOG" "  다른 주소 mods/mirrored.jar (1/1)"
