#!/usr/bin/env bash
# A sweep on a real Slurm: a one-node cluster started by hand on this
# machine (munged, slurmctld and slurmd with their config, keys, state and
# logs in a temporary folder, localhost only), the script of
# `kelvora-cli sweep --slurm` submitted for a 4-task plan, one running task
# stopped with TERM and requeued, and the collected results compared with
# those of `--jobs 2` in every column but the wall time.
# Usage: slurm_sweep_test.sh KELVORA_CLI
set -euo pipefail

CLI=$(realpath "$1")
PY=/usr/bin/python3
for tool in munged slurmctld slurmd sbatch squeue sinfo scontrol scancel; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed (scripts/install-test-deps.sh)"; exit 1; }
done

WORK=$(mktemp -d /tmp/kelvora-slurm-XXXXXX)
DAEMONS=()
JOB=""
stop_daemons() {
  local pid
  for pid in "${DAEMONS[@]}"; do kill -TERM "$pid" 2>/dev/null || true; done
  for pid in "${DAEMONS[@]}"; do
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
    kill -KILL "$pid" 2>/dev/null || true
  done
  DAEMONS=()
}
# Jobs first: a task outlives the slurmd that started it.
cancel_job() {
  [[ -n $JOB ]] || return 0
  scancel "$JOB" 2>/dev/null || true
  for _ in $(seq 60); do
    [[ -z $(squeue -h -j "$JOB" 2>/dev/null) ]] && break
    sleep 0.5
  done
}
# What a failed run may leave: job steps and tasks of this cluster, known by
# the SLURM_CONF they inherited from this script.
stop_strays() {
  local env pid
  for env in /proc/[0-9]*/environ; do
    pid=${env#/proc/}
    pid=${pid%/environ}
    [[ $pid != "$$" ]] || continue
    case "$(cat "/proc/$pid/comm" 2>/dev/null)" in
      slurmstepd | kelvora-cli | slurmd | slurmctld) ;;
      *) continue ;;
    esac
    if tr '\0' '\n' <"$env" 2>/dev/null | grep -qxF "SLURM_CONF=$SLURM_CONF"; then
      kill -KILL "$pid" 2>/dev/null || true
    fi
  done
}
cleanup() {
  cancel_job
  stop_daemons
  [[ -z ${SLURM_CONF:-} ]] || stop_strays
  rm -rf "$WORK"
}
trap cleanup EXIT

show_logs() {
  local f
  for f in "$WORK"/munged.log "$WORK"/slurmctld.log "$WORK"/slurmd.log "$WORK"/*.stderr; do
    [[ -f $f ]] || continue
    echo "---- $(basename "$f") (last 40 lines)"
    tail -n 40 "$f"
  done
}
fail() {
  echo "FAIL: $*"
  show_logs
  exit 1
}

# Waits up to $1 seconds for the command after it to succeed.
wait_for() {
  local seconds=$1
  shift
  local end=$((SECONDS + seconds))
  until "$@"; do
    ((SECONDS < end)) || return 1
    sleep 0.5
  done
}

free_port() {
  "$PY" -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# ---- MUNGE with its own key and socket.
mkdir -p "$WORK/munge" "$WORK/state" "$WORK/spool"
chmod 700 "$WORK/munge"
dd if=/dev/urandom of="$WORK/munge/munge.key" bs=1024 count=1 status=none
chmod 400 "$WORK/munge/munge.key"
SOCKET="$WORK/munge/munge.socket"
munged --force --socket="$SOCKET" --key-file="$WORK/munge/munge.key" \
  --pid-file="$WORK/munge/munged.pid" --log-file="$WORK/munged.log" \
  --seed-file="$WORK/munge/munged.seed" 2>"$WORK/munged.stderr" || fail "munged did not start"
wait_for 10 test -s "$WORK/munge/munged.pid" || fail "munged wrote no pid file"
DAEMONS+=("$(cat "$WORK/munge/munged.pid")")

# ---- The cluster: this host as controller and only node.
HOST=$(hostname -s)
NODE_LINE=$(slurmd -C | head -n 1)
[[ $NODE_LINE == NodeName=* ]] || fail "slurmd -C printed: $NODE_LINE"
NODE_LINE="NodeName=$HOST NodeAddr=127.0.0.1 ${NODE_LINE#NodeName=* }"
export SLURM_CONF="$WORK/slurm.conf"
cat >"$SLURM_CONF" <<CONF
ClusterName=kelvoratest
SlurmctldHost=$HOST(127.0.0.1)
SlurmctldPort=$(free_port)
SlurmdPort=$(free_port)
SlurmUser=root
SlurmdUser=root
AuthType=auth/munge
CredType=cred/munge
AuthInfo=socket=$SOCKET,cred_expire=10
StateSaveLocation=$WORK/state
SlurmdSpoolDir=$WORK/spool
SlurmctldPidFile=$WORK/slurmctld.pid
SlurmdPidFile=$WORK/slurmd.pid
SlurmctldLogFile=$WORK/slurmctld.log
SlurmdLogFile=$WORK/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
SchedulerType=sched/backfill
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
JobCompType=jobcomp/none
MpiDefault=none
ReturnToService=2
SlurmctldTimeout=30
SlurmdTimeout=30
$NODE_LINE State=UNKNOWN
PartitionName=sweeps Nodes=$HOST Default=YES MaxTime=INFINITE State=UP
CONF

slurmctld -D -i -f "$SLURM_CONF" >"$WORK/slurmctld.stderr" 2>&1 &
DAEMONS+=("$!")
slurmd -D -f "$SLURM_CONF" -N "$HOST" >"$WORK/slurmd.stderr" 2>&1 &
DAEMONS+=("$!")
node_idle() { [[ $(sinfo -h -N -n "$HOST" -o %T 2>/dev/null) == idle ]]; }
wait_for 60 node_idle || fail "the node did not become idle: $(sinfo -N 2>&1 || true)"

# ---- The plan, in a folder whose name the script must quote.
PLANS="$WORK/plans with 'quotes' and \$dollars"
mkdir -p "$PLANS"
cat >"$PLANS/grid.toml" <<'PLAN'
steps = 120000
cool = true
checkpoint_every = 2000
[start]
square = true
[[axis]]
name = "dt"
values = ["0.001", "0.0012"]
[[axis]]
name = "A1"
values = ["0.8", "1.25"]
PLAN

"$CLI" sweep "$PLANS/grid.toml" --slurm --partition sweeps --time 20 --max-running 4 >"$WORK/job.sh"
grep -q -- '--array=0-3%4' "$WORK/job.sh" || fail "no job array in: $(cat "$WORK/job.sh")"
cd "$WORK"
JOB=$(sbatch --parsable "$WORK/job.sh") || fail "sbatch refused the script"
JOB=${JOB%%;*}
echo "submitted job array $JOB"

# ---- Stop task 1 with TERM once it is under way, then requeue it.
TASK1="$PLANS/grid.d/task-0001"
state_of() { squeue -h -j "$1" -o %T 2>/dev/null | head -n 1; }
running_with_checkpoint() { [[ $(state_of "${JOB}_1") == RUNNING && -s $TASK1/run.ckpt ]]; }
wait_for 120 running_with_checkpoint || fail "task 1 never ran: $(squeue 2>&1)"
# The controller may answer "try again later" while the task starts up; a
# second TERM only repeats the request to stop.
task1_ended() { [[ -z $(state_of "${JOB}_1") ]]; }
stop_task1() {
  scancel --signal=TERM --batch "${JOB}_1" 2>>"$WORK/scancel.stderr" || true
  wait_for 3 task1_ended
}
wait_for 60 stop_task1 || fail "task 1 did not stop on TERM: $(squeue 2>&1; cat "$WORK/scancel.stderr")"
[[ ! -e $TASK1/result.csv ]] || fail "task 1 finished before TERM reached it"
grep -q "interrupted: .* holds step" "$WORK/slurm-${JOB}_1.out" ||
  fail "task 1 did not save on TERM: $(cat "$WORK/slurm-${JOB}_1.out")"
STOPPED_AT=$("$CLI" sweep "$PLANS/grid.toml" --collect "$WORK/partial.csv" && grep '^1,' "$WORK/partial.csv")
[[ $STOPPED_AT == 1,interrupted,* ]] || fail "task 1 is not reported as interrupted: $STOPPED_AT"
scontrol requeue "${JOB}_1" || fail "scontrol requeue refused task 1"

all_ended() { [[ -z $(squeue -h -j "$JOB" 2>/dev/null) ]]; }
wait_for 400 all_ended || fail "the array did not finish: $(squeue 2>&1)"
for i in 0 1 2 3; do
  [[ -s $PLANS/grid.d/task-000$i/result.csv ]] || fail "task $i has no result: $(cat "$WORK"/slurm-"${JOB}_$i".out)"
done
grep -q "interrupted: .* holds step" "$WORK/slurm-${JOB}_1.out" || fail "task 1's log lost its first run"
"$CLI" sweep "$PLANS/grid.toml" --collect "$WORK/slurm.csv"

# ---- The same plan on this machine.
mkdir -p "$WORK/here"
cp "$PLANS/grid.toml" "$WORK/here/grid.toml"
stop_daemons
"$CLI" sweep "$WORK/here/grid.toml" --jobs 2 --quiet || fail "--jobs 2 failed"
"$CLI" sweep "$WORK/here/grid.toml" --collect "$WORK/here.csv"
for i in 0 1 2 3; do
  cmp "$PLANS/grid.d/task-000$i/out.kvl" "$WORK/here/grid.d/task-000$i/out.kvl" ||
    fail "task $i: OUT differs between Slurm and --jobs 2"
done

"$PY" - "$WORK/slurm.csv" "$WORK/here.csv" <<'COMPARE' || fail "the collected tables differ"
import sys
import pandas
slurm, here = (pandas.read_csv(p, dtype=str, keep_default_na=False) for p in sys.argv[1:3])
assert list(slurm["status"]) == ["done"] * 4, slurm
assert len(slurm) == 4
a = slurm.drop(columns=["wall_seconds"])
b = here.drop(columns=["wall_seconds"])
if not a.equals(b):
    print(a.to_string())
    print(b.to_string())
    sys.exit(1)
numbers = pandas.read_csv(sys.argv[1])
assert numbers["kinetic_energy"].dtype.kind == "f" and numbers["steps_done"].dtype.kind == "i"
print(a.to_string())
COMPARE
echo "PASS: the Slurm sweep, with one task stopped and requeued, equals --jobs 2"
