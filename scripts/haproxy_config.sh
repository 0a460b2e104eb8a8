#!/usr/bin/env bash
# Writes HAProxy's configuration for a group of korweb servers from the
# template scripts/haproxy.cfg.in on standard output:
#   scripts/haproxy_config.sh ADDRESS PORT TLS_PORT CERTIFICATE_PEM NAME=HOST:PORT...
# Each NAME is a server's --server-id (its cookie value). The threads are
# the machine's cores, four at most; the connections at once fit the
# descriptors this shell may open (two a connection).
set -euo pipefail
[[ $# -ge 5 ]] || { echo "usage: scripts/haproxy_config.sh ADDRESS PORT TLS_PORT CERTIFICATE_PEM NAME=HOST:PORT..." >&2; exit 2; }
address=$1 port=$2 tls_port=$3 certificate=$4
shift 4
servers=
for server in "$@"; do
  [[ "$server" =~ ^[A-Za-z0-9._-]+=[^[:space:]]+:[0-9]+$ ]] || { echo "haproxy_config: not NAME=HOST:PORT: $server" >&2; exit 2; }
  servers+="    server ${server%%=*} ${server#*=} cookie ${server%%=*}"$'\n'
done
threads=$(nproc)
((threads > 4)) && threads=4
maxconn=$((($(ulimit -n) - 200) / 2))
((maxconn > 4096)) && maxconn=4096
sed -e "s|@ADDRESS@|$address|g" -e "s|@PORT@|$port|g" -e "s|@TLS_PORT@|$tls_port|g" -e "s|@CERTIFICATE@|$certificate|g" \
  -e "s|@THREADS@|$threads|g" -e "s|@MAXCONN@|$maxconn|g" -e "s|@SERVER_CONNECTIONS@|200|g" \
  "$(dirname "$0")/haproxy.cfg.in" | awk -v servers="$servers" '$0 == "@SERVERS@" { printf "%s", servers; next } { print }'
