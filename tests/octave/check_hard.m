% Copyright (C) 2026 The orvenf developers
% SPDX-License-Identifier: BSD-3-Clause

## Calls f asking for nout results and requires a hard failure of the
## library routine: the library's lines in the command window (the summary
## line with the routine name, the name of its error variable and the code,
## then the hard-failure line), and an error naming the routine and the
## code.  Returns the lines printed, so callers can check the records that
## precede the summary.
function out = check_hard (f, nout, routine, variable, code)
  [out, msg] = check_call (f, nout);
  if (isempty (msg))
    error ("expected a hard failure of %s, but the call succeeded", routine);
  endif
  want = sprintf ("Hard failure in ORVEN Library routine %s", routine);
  if (isempty (strfind (msg, want)) || isempty (regexp (msg, sprintf ("=\\s*%d\\>", code), "once")))
    error ("expected [%s ... %d], got [%s]", want, code, msg);
  endif
  summary = sprintf (" ** ABNORMAL EXIT from ORVEN Library routine %s: %s =%6d", routine, variable, code);
  lines = strsplit (out, "\n");
  k = find (strcmp (lines, summary), 1);
  if (isempty (k))
    error ("summary line [%s] missing from output:\n%s", summary, out);
  endif
  if (k == numel (lines) || ! strcmp (lines{k + 1}, " ** ORVEN hard failure - execution terminated"))
    error ("hard-failure line missing after the summary line:\n%s", out);
  endif
endfunction
