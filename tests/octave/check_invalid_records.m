% Copyright (C) 2026 The orvenf developers
% SPDX-License-Identifier: BSD-3-Clause

## Runs each case of a table of calls with invalid arguments in the three
## failure modes: IFAIL 1 returns -1 quietly, -1 returns it after the
## records of the illegal arguments (in order, each with its value, then
## their count) and the summary lines, 0 ends
## the call after the same records.  A row of CASES is {f, nout, routine,
## bad, len}: f(ifail) makes the call, nout results are asked for, bad
## lists {name, value} of the arguments reported, len is the length of the
## count record (its trailing blanks do not show in the window).
function check_invalid_records (cases)
  for k = 1:rows (cases)
    [f, nout, routine, bad, len] = cases{k, :};
    records = {};
    for i = 1:numel (bad)
      [name, value] = bad{i}{:};
      records{end + 1} = sprintf (" *****  Parameter  %s  is invalid in routine  %s  *****", name, routine);
      if (ischar (value))
        records = [records, {"        Value supplied is", ["        " value]}];
      else
        records{end + 1} = sprintf ("        Value supplied is %6d", value);
      endif
    endfor
    records{end + 1} = sprintf ("    The input parameters contained %2d error(s)", numel (bad));
    summary = sprintf (" ** ABNORMAL EXIT from ORVEN Library routine %s: IFAIL =    -1", routine);
    [out, msg, res] = check_call (@() f (1), nout);
    assert (isempty (msg) && res{end} == -1 && isempty (strtrim (out)), sprintf ("case %d quiet: [%s]", k, out));
    [out, msg, res] = check_call (@() f (-1), nout);
    assert (isempty (msg) && res{end} == -1);
    assert (isequal (shown_lines (out), [records, {summary, " ** ORVEN soft failure - control returned"}]), ...
            sprintf ("case %d: [%s]", k, out));
    out = check_hard (@() f (0), nout, routine, "IFAIL", -1);
    assert (isequal (shown_lines (out)(1:numel (records)), records), sprintf ("case %d hard: [%s]", k, out));
  endfor
endfunction
