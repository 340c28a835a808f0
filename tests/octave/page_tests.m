% Copyright (C) 2026 The orvenf developers
% SPDX-License-Identifier: BSD-3-Clause

## Runs the test blocks of a routine's page quietly.  Returns how many pass,
## how many there are, and what test wrote about them.
function [n, nmax, out] = page_tests (name)
  log = [tempname() ".log"];
  fid = fopen (log, "w");
  unwind_protect
    [n, nmax] = test (name, "quiet", fid);
  unwind_protect_cleanup
    fclose (fid);
    out = fileread (log);
    delete (log);
  end_unwind_protect
endfunction
