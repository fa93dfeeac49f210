// The processes below this one (the browser the benchmark launched, and all it started), read
// from /proc: each one's pid and the fields of its stat line after the command's name.
import { readFileSync, readdirSync } from 'node:fs';

// Fields after the name in /proc/PID/stat (or /proc/PID/task/TID/stat): [1] is the parent,
// [11] and [12] user and system time in ticks of USER_HZ.
export function statFields(file) {
  const stat = readFileSync(file, 'utf8');
  return { name: stat.slice(stat.indexOf('(') + 1, stat.lastIndexOf(')')),
           fields: stat.slice(stat.lastIndexOf(')') + 2).split(' ') };
}

export const ticksOf = (fields) => Number(fields[11]) + Number(fields[12]);

export function ownProcesses() {
  const parents = new Map();
  const stats = new Map();
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const { fields } = statFields(`/proc/${name}/stat`);
      parents.set(Number(name), Number(fields[1]));
      stats.set(Number(name), fields);
    } catch {
      // gone in the meantime
    }
  }
  const ours = (pid) => {
    for (let p = parents.get(pid); p; p = parents.get(p)) if (p === process.pid) return true;
    return false;
  };
  return [...stats].filter(([pid]) => ours(pid)).map(([pid, fields]) => ({ pid, fields }));
}
