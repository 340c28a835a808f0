% Copyright (C) 2026 The orvenf developers
% SPDX-License-Identifier: BSD-3-Clause

## Calls f asking for nout results.  Returns everything the call printed
## (standard output and command-window lines), the error message (empty
## when the call succeeded) and the results in a cell array.
function [out, msg, res] = check_call (f, nout)
  msg = "";
  res = cell (1, nout);
  out = evalc ("try, [res{1:nout}] = f (); catch err, msg = err.message; end_try_catch");
endfunction
