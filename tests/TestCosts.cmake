# The long tests, with their cost (the seconds the slowest build takes), so that a parallel
# run starts them first instead of finding them at the end of the queue. A name that no
# test bears any more is passed over. Read by ctest after the discovered tests are listed.
foreach(entry
    "TrafficDriveTest.TenMinutesAmongTheTraffic 66"
    "AutopilotConsole.EveryCityPairIsDrivenWithoutACrash 40"
    "WorldContentTest.AStraightDriveOutOfEachCityMeetsNoTreeOrHouse 27"
    "DriveTruckModel.EveryTruckTowsATrailerThatFollowsThroughCurves 25"
    "AdsConsole.ADriveWaitsForTheAdvertisementOfARestartOrAResume 22"
    "AdsConsole.TheFirstLaunchRegistersTurnsAdsOnWithTheReplysIdentifiersAndTheNextOnlyQueries 9"
    "AdsConsole.APauseShowsTheTestAdvertisementAndTheGameRunsOnWhenItEnds 9"
    "MissionConsole.AJobSavedAndContinuedRunsAgainWithItsTrailerArrowAndDistance 7"
    "LaneMarkerConsole.TheTruckDrivesAtSixtyPastARowOfMarkersOneMetreOffCentreUnharmed 7"
    "GameMasterTest.LeavingADriveInAnyWayKeepsItForContinue 7"
    "DriveConsole.ANewGameFromTheMenuDrivesAndBurnsFuel 7"
    "CrossProcessor.ASeventySecondDriveWithCrashesEndsNearbyOnBothProcessors 7"
    "WorldContentTest.EveryRoadHasALevelSurfaceUnderItsWholeLength 6"
    "RemoteConfigTest.TheReplyIsReadByTheJsonTextOfItsValues 6"
    "Economy.SpeedingThroughACityFor12SecondsCostsOneTicket 6"
    "Economy.ADriveLeftWithoutSaveGameContinuesWhereTheTruckWas 6"
    "DrivingScreenTest.TheLayoutFitsEveryScreenShape 6"
    "no_fused_multiply_add 5"
    "SaveFile.ALocationOfNoCityIsKeptAndTheDriveStartsInTheFirstCity 5"
    "RefusalTest.APurchaseBeyondTheCashChargesNothingAndSaysSo 5"
    "GameMasterTest.AChangeDuringTheDriveKeepsFuelAndHealthWithinTheNewMaxima 5")
  string(REPLACE " " ";" pair "${entry}")
  list(GET pair 0 name)
  list(GET pair 1 cost)
  set_tests_properties("${name}" PROPERTIES COST ${cost})
endforeach()
