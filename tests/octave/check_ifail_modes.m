% Copyright (C) 2026 The orvenf developers
% SPDX-License-Identifier: BSD-3-Clause

## Calls f (ifail) asking for nout results, for a call that fails with
## code 1 of the library routine ROUTINE, under every mode of IFAIL: 1, 2
## and -13 return the code quietly; -1 and 11 return it after the summary
## line and the soft-failure line (and nothing else); 0 is a hard failure.
function check_ifail_modes (f, nout, routine)
  soft = " ** ORVEN soft failure - control returned";
  summary = sprintf (" ** ABNORMAL EXIT from ORVEN Library routine %s: IFAIL =     1", routine);
  for ifail = [1 2 -13]
    [out, msg, res] = check_call (@() f (ifail), nout);
    assert (isempty (msg) && res{end} == 1 && isempty (strtrim (out)), ...
            sprintf ("%s, IFAIL %d on entry", routine, ifail));
  endfor
  for ifail = [-1 11]
    [out, msg, res] = check_call (@() f (ifail), nout);
    assert (isempty (msg) && res{end} == 1);
    lines = strsplit (out, "\n");
    lines = lines(! cellfun (@isempty, strtrim (lines)));
    assert (numel (lines) == 2 && strcmp (lines{1}, summary) && strcmp (lines{2}, soft), ...
            sprintf ("%s, IFAIL %d on entry: output [%s]", routine, ifail, out));
  endfor
  check_hard (@() f (0), nout, routine, "IFAIL", 1);
endfunction
