/* The subcommands of setrova-cli. Each takes the arguments after its own name and returns the process exit
 * status: 0 on success, non-zero with a message on stderr on failure. */
#ifndef SETROVA_CLI_COMMANDS_H
#define SETROVA_CLI_COMMANDS_H

int RunDiscoverCommand(int argc, char** argv);
int RunNetenvCommand(int argc, char** argv);
int RunParamsCommand(int argc, char** argv);
int RunCommandCommand(int argc, char** argv);
int RunInfoCommand(int argc, char** argv);
int RunRestoreCommand(int argc, char** argv);
int RunStatusCommand(int argc, char** argv);
int RunPppoeTestCommand(int argc, char** argv);
int RunSetupCommand(int argc, char** argv);
int RunUpgradeCommand(int argc, char** argv);
int RunFwInfoCommand(int argc, char** argv);
int RunPublicIpCommand(int argc, char** argv);
int RunDdnsCommand(int argc, char** argv);
int RunAccessInfoCommand(int argc, char** argv);
int RunReportCommand(int argc, char** argv);
int RunWifiCommand(int argc, char** argv);

#endif
