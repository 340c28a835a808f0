% Copyright (C) 2026 The orvenf developers
% SPDX-License-Identifier: BSD-3-Clause

## Runs one end-to-end test function and exits with its status.
function run_test (name)
  try
    feval (name);
    printf ("PASS %s\n", name);
    exit (0);
  catch err
    printf ("FAIL %s: %s\n", name, err.message);
    for k = 1:numel (err.stack)
      printf ("  at %s line %d\n", err.stack(k).name, err.stack(k).line);
    endfor
    exit (1);
  end_try_catch
endfunction
