% Copyright (C) 2026 The orvenf developers
% SPDX-License-Identifier: BSD-3-Clause

## bench_ratio (label, f_ours, f_builtin, reps)
## Times an orvenf call and a built-in expression on the same data in the
## same run, interleaved, and prints the median times and their ratio
## (ours / built-in: below 1 means orvenf is faster).  Returns the ratio.
function ratio = bench_ratio (label, f_ours, f_builtin, reps)
  if (nargin < 4)
    reps = 7;
  endif
  ## Warm up until both have run a few times and for a while: the first
  ## calls pay for loading, paging in fresh memory and the processor's clock
  ## ramp, none of which belongs to either side.
  t0 = tic;
  k = 0;
  while (k < 3 || toc (t0) < 0.3)
    f_ours (); f_builtin ();
    k++;
  endwhile
  t = zeros (reps, 2);
  for r = 1:reps
    tic; f_ours (); t(r, 1) = toc;
    tic; f_builtin (); t(r, 2) = toc;
  endfor
  m = median (t, 1);
  ratio = m(1) / m(2);
  printf ("%-34s orvenf %10.3g s   built-in %10.3g s   ratio %6.2f\n", label, m(1), m(2), ratio);
endfunction
