#!/usr/bin/perl
# A stand-in for the metadata tool in its stay-open mode: it passes every command on to a real
# tool of its own in the same mode and its answer back, except that its command number AT
# (counted from 1 in this process) misbehaves once the real tool has done its work:
#   hang  - never answers;
#   die   - the process is killed without answering.
# Usage: fake_exiftool.pl MODE AT [the tool's own arguments, ignored]
use strict;
use warnings;
use IO::Handle;
use IPC::Open2;

my ($mode, $at) = @ARGV;
STDOUT->autoflush(1);
my $pid = open2(my $from, my $to, 'exiftool', '-stay_open', 'True', '-@', '-');
$to->autoflush(1);
my $count = 0;
my $last = '';
while (my $line = <STDIN>) {
    chomp $line;
    print $to "$line\n";
    if ($line =~ /^-execute(\d+)$/) {
        my $number = $1;
        ++$count;
        while (my $reply = <$from>) {
            last if $reply eq "{ready$number}\n";
            print $reply;
        }
        if ($count == $at) {
            sleep 3600 if $mode eq 'hang';
            kill 'KILL', $$ if $mode eq 'die';
        }
        print "{ready$number}\n";
    } elsif ($line eq 'False' && $last eq '-stay_open') {
        waitpid $pid, 0;
        exit 0;
    }
    $last = $line;
}
