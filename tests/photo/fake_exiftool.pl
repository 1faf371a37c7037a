#!/usr/bin/perl
# A stand-in for the metadata tool in its stay-open mode: it reads argument lines and runs each
# command with the real tool, like the real one would, except that its command number AT
# (counted from 1 in this process) misbehaves once the real tool has done its work:
#   hang  - never answers;
#   die   - the process is killed without answering.
# Usage: fake_exiftool.pl MODE AT [the tool's own arguments, ignored]
use strict;
use warnings;

my ($mode, $at) = @ARGV;
$| = 1;
my @args;
my $count = 0;
while (my $line = <STDIN>) {
    chomp $line;
    if ($line =~ /^-execute(\d+)$/) {
        my $number = $1;
        ++$count;
        system('exiftool', @args);
        @args = ();
        if ($count == $at) {
            sleep 3600 if $mode eq 'hang';
            kill 'KILL', $$ if $mode eq 'die';
        }
        print "{ready$number}\n";
    } elsif ($line eq 'False' && @args && $args[-1] eq '-stay_open') {
        exit 0;
    } else {
        push @args, $line;
    }
}
