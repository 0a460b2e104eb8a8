# The sample world made the studio's way, for the scripts that serve it
# (sourced: it defines make_sample_world and nothing else).
#
#   make_sample_world BIN DIR [--force]
#
# korproj sample writes the shop's database (DIR/data/shop.sqlite, and the
# same rows as SQL that PostgreSQL runs too, DIR/data/shop.sql), its data
# source KorvaneShop (DIR/odbc/, named by DIR/korvane.env) and the studio
# project DIR/project/demo.kpx; a project and database there already are
# kept unless --force. korproj publish then compiles the project and
# publishes it as a client/server world into the worlds folder
# DIR/worlds/w/ (demo.kor beside its parts in demo/, both written anew).
# BIN holds korproj.
# The two programs' output goes to DIR/sample.log; the status is korproj's,
# the first that failed.
make_sample_world() {
  local bin=$1 dir=$2 force=${3:-}
  mkdir -p "$dir"
  # The world published before goes first, parts and all: a part the
  # project no longer has must not stay beside the new ones.
  rm -rf "$dir/worlds/w/demo" "$dir/worlds/w/demo.kor"
  {
    "$bin/korproj" sample ${force:+--force} "$dir" &&
      env ODBCSYSINI="$dir/odbc" ODBCINI="$dir/odbc/odbc.ini" \
        "$bin/korproj" publish "$dir/project/demo.kpx" "$dir/worlds/w/demo.kor" --three-tier
  } >"$dir/sample.log" 2>&1
}
